/*
 * Reads skin files, preferring the archive and falling back to disk. ReadText and ReadBinary join
 * the resource path to the relative path, try ReadFromArchive, then call ReadDiskFile with a size
 * cap.
 */
#include "ui/resources/SkinReader.h"

#include <windows.h>

#include <algorithm>

#include "base/ScopedHandle.h"
#include "ui/resources/SkinArchive.h"
#include "ui/skin/SkinPath.h"

namespace ui {

namespace {

// Converts in two passes: the first call only measures the UTF-16 length, the second fills a
// string of that size. Empty or unconvertible input gives an empty string, which ReadDiskFile
// treats as failure.
std::wstring Utf8ToWidePath(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

}  // namespace

bool SkinReader::ReadDiskFile(const std::string& path, size_t maxSize, std::vector<uint8_t>* out) {
  out->clear();
  std::wstring wide = Utf8ToWidePath(path);
  if (wide.empty()) return false;
  nbase::ScopedHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxSize) {
    return false;
  }
  out->resize(static_cast<size_t>(size.QuadPart));
  size_t got = 0;
  while (got < out->size()) {
    DWORD n = 0;
    // Reads at most 1 MiB per call so the DWORD count cannot overflow; a 2.5 MiB file takes reads
    // of 1, 1 and 0.5 MiB.
    DWORD want = static_cast<DWORD>(std::min<size_t>(out->size() - got, 1u << 20));
    // A zero-byte read before the size is reached fails the whole read, and clearing `out` means
    // callers never get a partial file.
    if (!::ReadFile(file.get(), out->data() + got, want, &n, nullptr) || n == 0) {
      out->clear();
      return false;
    }
    got += n;
  }
  return true;
}

bool SkinReader::ReadFromArchive(const std::string& fullPath, std::vector<uint8_t>* out) const {
  return archive_ && archive_->Read(ToEntryName(fullPath), out);
}

bool SkinReader::ReadText(const std::string& relativePath, std::string* out) const {
  out->clear();
  std::vector<uint8_t> bytes;
  const std::string full = FullPath(relativePath);
  if (ReadFromArchive(full, &bytes)) {
    out->assign(bytes.begin(), bytes.end());
    return true;
  }
  // Only disk text loses a byte-order mark or rejects an empty file; archive bytes are returned
  // exactly as stored.
  if (!ReadDiskFile(full, kMaxTextFileSize, &bytes) || bytes.empty()) return false;
  size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  out->assign(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
  return true;
}

bool SkinReader::ReadBinary(const std::string& relativePath, std::vector<uint8_t>* out) const {
  const std::string full = FullPath(relativePath);
  if (ReadFromArchive(full, out)) return true;
  return ReadDiskFile(full, SkinArchive::kMaxEntrySize, out);
}

}  // namespace ui
