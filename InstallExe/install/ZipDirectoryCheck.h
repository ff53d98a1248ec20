// Whether a downloaded file is a package worth extracting: a one-volume ZIP
// archive whose central directory agrees with the file around it.
//
// A download can end with a whole file that is not the package: a proxy's
// "busy" page sent with status 200, a body cut short by a closed connection,
// an archive without entries, or one whose end record promises more than
// the file holds (a ZIP64 record declaring 2^40 entries would keep an
// extraction loop going for hours). Those are caught here, before anything
// is written, so the download can be tried again.
//
// Pure logic over a read function: no file-system access of its own, so
// tests drive it with archives held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Reads exactly `size` bytes at `offset` into `buffer`; false when it cannot.
using ZipReadAt = std::function<bool(uint64_t offset, void* buffer, size_t size)>;

struct ZipDirectoryCheck {
  enum class Problem {
    kNone,
    kNoEndRecord,      // no end-of-central-directory record that fits the file
    kSpansVolumes,     // a split archive, or one whose counts disagree
    kBadZip64Record,   // a ZIP64 locator pointing at no valid ZIP64 end record
    kDirectoryOutside, // the central directory does not end where the end record begins
    kNoEntries,
    kTooManyEntries,   // more entries declared than the directory has room for
    kBadEntryRecord,   // a central record that is damaged or points past the data
    kUnreadable,       // a read the check needed failed
  };

  Problem problem = Problem::kNone;
  // Entries the central directory declares and holds (when problem is kNone).
  uint64_t entries = 0;

  bool ok() const { return problem == Problem::kNone; }
};

// Checks the archive of `fileSize` bytes that `read` gives access to: finds
// the end record (and the ZIP64 end record its locator names), then walks
// every central record. Reads the directory in 64 KiB pieces.
ZipDirectoryCheck CheckZipDirectory(uint64_t fileSize, const ZipReadAt& read);

// A short English description of `problem`, for traces and test messages.
const char* ZipDirectoryProblemText(ZipDirectoryCheck::Problem problem);
