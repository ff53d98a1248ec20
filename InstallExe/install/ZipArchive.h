// A ZIP archive opened for reading through minizip's unzip layer, with the
// entry operations extraction needs: count, information by index, and
// writing an entry to a path.
//
// Not thread-safe; one archive is used by one thread. Entries are cheapest
// to visit in archive order: minizip walks the central directory forward, so
// going back to an earlier index restarts from the first entry.
#pragma once

#include <windows.h>

#include <unzip.h>

#include "install/BufferedZipFile.h"
#include "install/ZipHandles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the central directory says about one entry.
struct ZipEntry {
  // Stored name decoded from UTF-8 and cleaned (CleanEntryName); separators
  // as stored, so it may hold '/' as well as '\\'.
  std::wstring name;
  // A folder: the directory attribute is set or the name ends with a separator.
  bool directory = false;
  // EntryAttributes of the entry.
  DWORD attributes = 0;
  // MS-DOS date (high half) and time (low half), local time.
  uint32_t dosDateTime = 0;
  uint64_t compressedSize = 0;
  uint64_t uncompressedSize = 0;
  // Encrypted (general-purpose flag bit 0); such an entry needs a password.
  bool encrypted = false;
};

class ZipArchive {
 public:
  // Result codes of ExtractEntry besides minizip's own (UNZ_*, all <= 0).
  static constexpr int kOk = 0;
  static constexpr int kNoSuchEntry = -200;     // index out of range or unreadable
  static constexpr int kNeedsPassword = -201;   // the archive is opened without one
  static constexpr int kFolderFailed = -202;    // a folder could not be created
  static constexpr int kCannotCreate = -203;    // the file could not be created (in use, ...)
  static constexpr int kWriteFailed = -204;
  static constexpr int kTruncated = -205;       // less data than the entry declares

  // Opens the file at `path` for reading with read sharing; the file must
  // exist. IsOpen() tells whether that worked and the archive is a ZIP file.
  explicit ZipArchive(const std::wstring& path);
  // Reads the archive through a duplicate of `file` (an open handle with
  // read access) instead of opening it by name: what was checked is what is
  // extracted, whatever happens to the name meanwhile.
  explicit ZipArchive(HANDLE file);
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  bool IsOpen() const { return file_.valid(); }

  // Number of entries the archive declares; 0 when not open.
  uint64_t EntryCount() const { return count_; }

  // Information of entry `index`. False when the index is out of range or the
  // entry's record cannot be read (damaged, or a name holding a zero byte);
  // a damaged record also makes every later entry unreachable.
  bool ReadEntry(uint64_t index, ZipEntry* entry);

  // Writes entry `index` to `path` and returns kOk or a failure code.
  // A folder entry creates the folder with any missing parents. A file entry
  // creates the missing parent folders, creates the file (no sharing,
  // replacing an existing one, with the entry's attributes), writes the
  // inflated data in 16 KiB chunks and then sets the entry's times (the
  // extended-timestamp field of the local header overriding the DOS time).
  // It fails when the file cannot be created, a write fails, the data cannot
  // be inflated or does not match its CRC, or the entry needs a password;
  // after a failure past creation the file keeps what was written.
  struct WriteOptions {
    // False: the caller vouches that the file's folder exists, which saves
    // the checks (each a round trip to the Wine server).
    bool createFolders = true;
    // False: an existing file is left alone and kCannotCreate returned.
    bool replace = true;
  };
  // `created`, when given, tells whether this call created the file (so a
  // failed call may have left part of it there).
  int ExtractEntry(uint64_t index, const std::wstring& path, const WriteOptions& options, bool* created = nullptr);
  int ExtractEntry(uint64_t index, const std::wstring& path) { return ExtractEntry(index, path, WriteOptions()); }

  // ReadFile calls made on the archive file so far.
  uint64_t SystemReads() const { return *systemReads_; }

 private:
  // Opens the archive through minizip once `source_` is set.
  void Open(const std::wstring& path);
  // Makes entry `index` minizip's current entry and reads its record.
  bool GoTo(uint64_t index);
  int WriteCurrentEntry(const ZipEntry& entry, const std::wstring& path, const WriteOptions& options, bool* created);

  // Heap-held so the file functions can point at it before file_ exists.
  std::unique_ptr<uint64_t> systemReads_;
  BufferedZipFile::Source source_;
  ScopedUnzFile file_;
  uint64_t count_ = 0;
  // Index of minizip's current entry and whether minizip could read its
  // record (it cannot step past one it could not).
  uint64_t current_ = 0;
  bool positioned_ = false;
  // The entry whose record was last decoded, and whether it was usable.
  uint64_t parsedIndex_ = UINT64_MAX;
  bool parsedOk_ = false;
  ZipEntry currentEntry_;
  std::vector<char> nameBuffer_;
};
