// Reads skin files by their path relative to the resource path: from the
// skin archive when one is set and holds the entry, otherwise from disk
// (relative to the current folder). UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class SkinArchive;

class SkinReader {
 public:
  // Text files read from disk larger than this count as unreadable.
  static constexpr size_t kMaxTextFileSize = 4 * 1024 * 1024;

  // `resourcePath` ends with a separator ("themes\\default\\"), UTF-8.
  explicit SkinReader(std::string resourcePath = {}) : resourcePath_(std::move(resourcePath)) {}

  void SetResourcePath(std::string resourcePath) { resourcePath_ = std::move(resourcePath); }
  const std::string& resourcePath() const { return resourcePath_; }
  // Uses `archive` (not owned; null for none) before the disk.
  void SetArchive(SkinArchive* archive) { archive_ = archive; }
  SkinArchive* archive() const { return archive_; }

  // resource path + relative path.
  std::string FullPath(const std::string& relativePath) const { return resourcePath_ + relativePath; }

  // Reads a UTF-8 text file (layout, global.xml). From disk a byte-order
  // mark is skipped, and an empty file or one over 4 MiB is unreadable.
  bool ReadText(const std::string& relativePath, std::string* out) const;
  // Reads a file's bytes (images).
  bool ReadBinary(const std::string& relativePath, std::vector<uint8_t>* out) const;

  // Reads a whole file from disk (UTF-8 path); false when it cannot be
  // opened or is larger than `maxSize`.
  static bool ReadDiskFile(const std::string& path, size_t maxSize, std::vector<uint8_t>* out);

 private:
  bool ReadFromArchive(const std::string& fullPath, std::vector<uint8_t>* out) const;

  std::string resourcePath_;
  SkinArchive* archive_ = nullptr;
};

}  // namespace ui
