// Extraction of the downloaded package archive into the install folder, as
// one step that either puts the whole package in place or changes nothing.
//
// Runs on the install job's thread. Every entry is first staged (see
// StagingArea.h): folders are created in the install folder, files are
// written in full under temporary names beside it. An entry whose record
// cannot be read, whose name cannot be made safe (see EntryName.h), whose
// data fails to inflate or to match its CRC, that needs a password, or whose
// file cannot be written (a full disk, a folder in its place) makes the
// package broken: what was staged is removed and no file of an earlier
// installation has been touched. Only when every entry is staged are the
// files moved into place; a file that is in use (the image of a running
// program) is moved aside to a ".del" name in the temporary folder and
// scheduled for deletion at reboot.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class FolderGuard;
class StagingArea;
class ZipArchive;

// What ExtractPackage did.
struct ExtractionResult {
  enum class Status {
    kInstalled,  // every entry is in place
    kBroken,     // the package could not be installed whole; nothing changed
    kStopped,    // a stop request ended the staging; nothing changed
  };
  Status status = Status::kBroken;
  uint64_t entries = 0;  // entries the archive declared (0 if it did not open)
  uint64_t staged = 0;   // entries staged (files written, folders created)
  uint64_t failed = 0;   // entries whose writing failed
  uint64_t refused = 0;  // entries whose record could not be read or whose name is unsafe
  // ZipArchive's result code for the failed entry (kOk when none failed).
  int failureCode = 0;
  std::vector<std::wstring> movedAside;  // where files in use went, in order
};

class PackageExtractor {
 public:
  // Called once per staged entry with that entry's percentage.
  using ProgressCallback = std::function<void(int percent)>;

  // `installDir` should end with a backslash; one is added when it does not.
  // The temporary folder for moved-aside files is the user's (TempFolderPath)
  // as it is at construction.
  PackageExtractor(std::wstring installDir, ProgressCallback progress);

  // Stages every entry of the archive at `archivePath`, reporting
  // ExtractionPercent after each, then puts them in place. An archive that
  // cannot be opened or holds no entries, or an empty install folder, is a
  // broken package.
  ExtractionResult ExtractPackage(const std::wstring& archivePath);
  // The same, reading the archive through the open handle `archive` (see
  // PackageFile.h) rather than by name.
  ExtractionResult ExtractPackage(HANDLE archive);

  // Files in use go to `folder` (ending with a backslash) instead of the
  // temporary folder: the job gives a folder it created itself, so nothing
  // planted in the temporary folder can redirect them.
  void SetAsideFolder(std::wstring folder) { tempFolder_ = std::move(folder); }

  // Asked before each entry is staged: true ends the extraction there and
  // rolls the staging back. Once the files are being put in place the
  // request is no longer asked: a product is never left half replaced.
  void SetStopCheck(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }

  // Integer part of index / count * 45 + 50 in double precision: 50 up to
  // below 95 over the entries (the last of 100 entries gives 94).
  static int ExtractionPercent(uint64_t index, uint64_t count);

 private:
  ExtractionResult Extract(ZipArchive& archive);
  // Stages entry `index`; false when the package is broken there.
  bool StageEntry(ZipArchive& archive, uint64_t index, StagingArea& staging, FolderGuard& guard,
                  ExtractionResult& result);

  const std::wstring installDir_;
  std::wstring tempFolder_;
  const ProgressCallback progress_;
  std::function<bool()> stopRequested_;
  // Folders this extraction has created or found, as entries name them.
  std::set<std::wstring> knownFolders_;
};
