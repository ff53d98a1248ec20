#include "install/PackageExtractor.h"

#include <windows.h>

#include <utility>

#include "install/EntryName.h"
#include "install/FolderGuard.h"
#include "install/InstallFiles.h"
#include "install/StagingArea.h"
#include "install/ZipArchive.h"
#include "system/FileUtil.h"

namespace {

// Every target is the folder followed directly by a name; without the
// separator "C:\\Apps\\Lumivane" + "x.dll" would land beside the folder.
std::wstring WithTrailingSeparator(std::wstring folder) {
  if (!folder.empty() && !EndsWithSeparator(folder)) folder += L'\\';
  return folder;
}

}  // namespace

PackageExtractor::PackageExtractor(std::wstring installDir, ProgressCallback progress)
    : installDir_(WithTrailingSeparator(std::move(installDir))),
      tempFolder_(TempFolderPath()),
      progress_(std::move(progress)) {}

int PackageExtractor::ExtractionPercent(uint64_t index, uint64_t count) {
  return static_cast<int>(static_cast<double>(index) / static_cast<double>(count) * 45.0 + 50.0);
}

ExtractionResult PackageExtractor::ExtractPackage(const std::wstring& archivePath) {
  ZipArchive archive(archivePath);
  return Extract(archive);
}

ExtractionResult PackageExtractor::ExtractPackage(HANDLE archiveFile) {
  ZipArchive archive(archiveFile);
  return Extract(archive);
}

ExtractionResult PackageExtractor::Extract(ZipArchive& archive) {
  ExtractionResult result;
  // Without a folder every name would be taken relative to the current one.
  if (installDir_.empty()) return result;
  result.entries = archive.EntryCount();
  if (result.entries == 0) return result;

  // The install folder is normally there already; one made here goes again
  // with a rollback.
  knownFolders_.clear();
  // Declared before the staging area, so it is let go of after the
  // rollback has used it.
  FolderGuard guard;
  StagingArea staging(installDir_);
  std::vector<std::wstring> created;
  const bool folderReady = CreateMissingFolders(installDir_, &created);
  staging.AddCreatedFolders(created);
  if (!folderReady || !guard.Open(installDir_)) {
    result.failureCode = ZipArchive::kFolderFailed;
    return result;
  }
  staging.SetGuard(&guard);
  if (!staging.Create() || !guard.Enter(staging.folder())) return result;

  // Pass 1: stage every entry. Any failure leaves through the staging
  // area's destructor, which takes everything staged away again.
  for (uint64_t i = 0; i < result.entries; ++i) {
    if (stopRequested_ && stopRequested_()) {
      result.status = ExtractionResult::Status::kStopped;
      return result;
    }
    if (!StageEntry(archive, i, staging, guard, result)) return result;
    ++result.staged;
    if (progress_) progress_(ExtractionPercent(i, result.entries));
  }

  // Pass 2: the swap. No stop request is honoured from here on.
  if (!staging.Commit(tempFolder_, &result.movedAside)) {
    ++result.failed;
    return result;
  }
  result.status = ExtractionResult::Status::kInstalled;
  return result;
}

bool PackageExtractor::StageEntry(ZipArchive& archive, uint64_t index, StagingArea& staging, FolderGuard& guard,
                                  ExtractionResult& result) {
  ZipEntry entry;
  std::wstring target;
  if (archive.ReadEntry(index, &entry)) target = EntryTargetPath(installDir_, entry.name, entry.directory);
  // A product missing a file its vendor put in is not installed: an entry
  // that cannot be read or placed safely breaks the package.
  if (target.empty()) {
    ++result.refused;
    return false;
  }

  // Folders are looked at once each: every look is a round trip to the
  // Wine server, and thousands of entries share a few dozen folders.
  const std::wstring folder = entry.directory ? StripTrailingSeparators(target) : ParentFolder(target);
  if (knownFolders_.count(folder) == 0) {
    // Checked level by level before anything is made or written inside: a
    // link planted in the install folder must not lead the writes out.
    std::vector<std::wstring> created;
    const bool folderReady = guard.Enter(folder, &created);
    staging.AddCreatedFolders(created);
    if (!folderReady) {
      ++result.failed;
      result.failureCode = ZipArchive::kFolderFailed;
      return false;
    }
    knownFolders_.insert(folder);
  }
  if (entry.directory) return true;

  // Where nothing is yet, the file is written in place: it cannot break an
  // earlier installation, a rollback deletes it, and it spares the swap a
  // rename. Anything already there (a file of an earlier installation, a
  // folder) makes the entry go through the staging folder and the swap.
  ZipArchive::WriteOptions inPlace;
  inPlace.createFolders = false;
  inPlace.replace = false;
  bool created = false;
  int code = archive.ExtractEntry(index, target, inPlace, &created);
  if (created) {
    staging.AddNewFile(target);
  } else if (code == ZipArchive::kCannotCreate) {
    // A folder where the file should go fails the swap, which undoes it.
    staging.AddFile(index, target, /*replaces=*/true);
    ZipArchive::WriteOptions staged;
    staged.createFolders = false;
    code = archive.ExtractEntry(index, staging.StagedPath(index), staged);
  }
  if (code != ZipArchive::kOk) {
    ++result.failed;
    result.failureCode = code;
    return false;
  }
  return true;
}
