// A ZIP archive of skin files read from memory (the executable's resource).
// Not thread-safe: one thread (the UI thread) reads it at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class SkinArchive {
 public:
  // Entries larger than this are refused, so a damaged or hostile archive
  // cannot make the program allocate without bound.
  static constexpr size_t kMaxEntrySize = 16 * 1024 * 1024;

  // Opens the archive held in `data` (not copied: it must outlive the
  // archive, as a loaded resource does). Null when it is not a ZIP file.
  static std::unique_ptr<SkinArchive> OpenMemory(const void* data, size_t size);
  ~SkinArchive();
  SkinArchive(const SkinArchive&) = delete;
  SkinArchive& operator=(const SkinArchive&) = delete;

  // Copies out the entry named exactly `entryName` (case-sensitive). False
  // when there is none, it is larger than `maxSize`, or it fails to inflate
  // or to match its checksum.
  bool Read(const std::string& entryName, std::vector<uint8_t>* out, size_t maxSize = kMaxEntrySize);
  bool Contains(const std::string& entryName);

 private:
  struct Impl;
  explicit SkinArchive(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
