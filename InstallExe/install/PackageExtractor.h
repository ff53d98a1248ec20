// Extraction of the downloaded package archive into the install folder.
//
// Runs on the install job's thread. Every entry goes to the install folder
// under its cleaned name; an entry whose name cannot be made safe (see
// EntryName.h) or whose record cannot be read is skipped. A target file that
// cannot be overwritten (the image of a running program) is moved aside to a
// ".del" name, scheduled for deletion at reboot, and the entry is written
// again. Entries that leave an empty file get one more extraction in a second
// pass over the archive. Nothing is reported to the user; failures never stop
// the extraction.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZipArchive;

// What the last ExtractPackage did, for tests and diagnostics.
struct ExtractionSummary {
  uint64_t entries = 0;          // entries the archive declared (0 if it did not open)
  uint64_t skipped = 0;          // unreadable or unsafe entries: nothing written
  uint64_t failed = 0;           // first extractions that failed
  bool stopped = false;          // a stop request ended it between entries
  std::vector<std::wstring> movedAside;  // where old files went, in order
  std::vector<std::wstring> retried;     // names extracted again in the second pass
};

class PackageExtractor {
 public:
  // Called once per entry of the first pass with that entry's percentage.
  using ProgressCallback = std::function<void(int percent)>;

  // `installDir` should end with a backslash; one is added when it does not.
  // The temporary folder for moved-aside files is the user's (TempFolderPath)
  // as it is at construction.
  PackageExtractor(std::wstring installDir, ProgressCallback progress);

  // Writes every entry of the archive at `archivePath` into the install
  // folder and reports ExtractionPercent after each entry of the first pass.
  // An archive that cannot be opened, or an empty install folder, writes
  // nothing and reports nothing.
  void ExtractPackage(const std::wstring& archivePath);

  // Asked before each entry: true ends the extraction there, with the
  // entries written so far left in place and no second pass. A quit the user
  // confirmed should not wait for the rest of a large package.
  void SetStopCheck(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }

  const ExtractionSummary& Summary() const { return summary_; }

  // Integer part of index / count * 45 + 50 in double precision: 50 up to
  // below 95 over the entries (the last of 100 entries gives 94).
  static int ExtractionPercent(uint64_t index, uint64_t count);

 private:
  void ExtractFirstPass(ZipArchive& archive, uint64_t index, std::vector<std::wstring>* retryNames);
  void ExtractSecondPass(const std::wstring& archivePath, const std::vector<std::wstring>& retryNames);
  // Moves the file blocking `target` aside and extracts entry `index` again.
  void ReplaceLockedFile(ZipArchive& archive, const std::wstring& target, uint64_t index);

  const std::wstring installDir_;
  const std::wstring tempFolder_;
  const ProgressCallback progress_;
  std::function<bool()> stopRequested_;
  ExtractionSummary summary_;
};
