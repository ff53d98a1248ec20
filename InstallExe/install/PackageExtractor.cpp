#include "install/PackageExtractor.h"

#include <set>
#include <utility>

#include "install/EntryName.h"
#include "install/FileReplacement.h"
#include "install/InstallFiles.h"
#include "install/ZipArchive.h"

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

void PackageExtractor::ExtractPackage(const std::wstring& archivePath) {
  summary_ = ExtractionSummary();
  // Without a folder every name would be taken relative to the current one.
  if (installDir_.empty()) return;
  std::vector<std::wstring> retryNames;
  {
    ZipArchive archive(archivePath);
    summary_.entries = archive.EntryCount();
    for (uint64_t i = 0; i < summary_.entries; ++i) {
      if (stopRequested_ && stopRequested_()) {
        summary_.stopped = true;
        return;
      }
      ExtractFirstPass(archive, i, &retryNames);
      if (progress_) progress_(ExtractionPercent(i, summary_.entries));
    }
  }
  if (!retryNames.empty()) ExtractSecondPass(archivePath, retryNames);
}

void PackageExtractor::ExtractFirstPass(ZipArchive& archive, uint64_t index, std::vector<std::wstring>* retryNames) {
  ZipEntry entry;
  std::wstring target;
  if (archive.ReadEntry(index, &entry)) target = EntryTargetPath(installDir_, entry.name, entry.directory);
  if (target.empty()) {
    ++summary_.skipped;
    return;
  }
  if (!entry.directory) DeleteTargetFile(target);
  if (archive.ExtractEntry(index, target) != ZipArchive::kOk) {
    ++summary_.failed;
    ReplaceLockedFile(archive, target, index);
  }
  // An empty result, whether the entry's data is empty or its writing went
  // wrong, gets one more extraction once the first pass is done.
  if (!entry.directory && QueryFileSize(target) == 0) retryNames->push_back(entry.name);
}

void PackageExtractor::ExtractSecondPass(const std::wstring& archivePath, const std::vector<std::wstring>& retryNames) {
  const std::set<std::wstring> names(retryNames.begin(), retryNames.end());
  ZipArchive archive(archivePath);
  for (uint64_t i = 0; i < archive.EntryCount(); ++i) {
    ZipEntry entry;
    if (!archive.ReadEntry(i, &entry) || names.count(entry.name) == 0) continue;
    std::wstring target = EntryTargetPath(installDir_, entry.name, entry.directory);
    if (target.empty()) continue;
    DeleteTargetFile(target);
    archive.ExtractEntry(i, target);
    summary_.retried.push_back(entry.name);
  }
}

void PackageExtractor::ReplaceLockedFile(ZipArchive& archive, const std::wstring& target, uint64_t index) {
  std::wstring aside = MoveFileAside(target, installDir_, tempFolder_, index);
  if (!aside.empty()) summary_.movedAside.push_back(aside);
  archive.ExtractEntry(index, target);
}
