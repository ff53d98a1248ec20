// Fuzz target: a downloaded package as the installer reads it, held in
// memory. The central directory check runs first, as before extraction;
// then, as ZipArchive does over the file, minizip's unzip layer walks the
// entries: each record is decoded (name, attributes, DOS time, sizes, the
// central and local extra fields with their extended timestamp) and each
// entry inflated into a bounded sink instead of a file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <unzip.h>

#include "install/EntryMetadata.h"
#include "install/EntryName.h"
#include "install/ZipDirectoryCheck.h"

namespace {

// Entries and bytes one input may make the target look at, so that a
// small archive declaring huge contents cannot stall the fuzzer.
constexpr uint64_t kMaxEntries = 256;
constexpr uint64_t kMaxInflatedBytes = 4 << 20;

struct MemoryFile {
  const uint8_t* data;
  uint64_t size;
  uint64_t position = 0;
};

voidpf ZCALLBACK OpenMemory(voidpf opaque, const void*, int) { return opaque; }
uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* file = static_cast<MemoryFile*>(stream);
  const uint64_t left = file->position < file->size ? file->size - file->position : 0;
  const uLong count = static_cast<uLong>(size < left ? size : left);
  if (count) std::memcpy(buffer, file->data + file->position, count);
  file->position += count;
  return count;
}
uLong ZCALLBACK WriteMemory(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK TellMemory(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->position; }
long ZCALLBACK SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* file = static_cast<MemoryFile*>(stream);
  uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = file->position;
  else if (origin == ZLIB_FILEFUNC_SEEK_END) base = file->size;
  if (offset > UINT64_MAX - base || base + offset > file->size) return -1;
  file->position = base + offset;
  return 0;
}
int ZCALLBACK CloseMemory(voidpf, voidpf) { return 0; }
int ZCALLBACK ErrorMemory(voidpf, voidpf) { return 0; }

// UTF-8 to UTF-16 code units as Windows decodes a stored name (an invalid
// sequence becomes U+FFFD), so the entry rules see what they see there.
std::wstring Utf8ToUtf16(const std::string& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += static_cast<wchar_t>(0xFFFD);
      ++i;
      continue;
    }
    i += 1 + extra;
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (code >> 10));
      out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<wchar_t>(code);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ZipDirectoryCheck check = CheckZipDirectory(size, [&](uint64_t offset, void* buffer, size_t length) {
    if (offset > size || length > size - offset) return false;
    std::memcpy(buffer, data + offset, length);
    return true;
  });
  if (check.ok() && (check.entries == 0 || check.entries > size)) __builtin_trap();  // each needs a record

  MemoryFile file{data, size};
  zlib_filefunc64_def functions{OpenMemory, ReadMemory, WriteMemory, TellMemory, SeekMemory,
                                CloseMemory, ErrorMemory, &file};
  unzFile zip = unzOpen2_64("memory", &functions);
  if (!zip) return 0;
  unz_global_info64 global;
  uint64_t inflated = 0;
  std::vector<char> name(0x10000);
  std::vector<unsigned char> extra(0x10000);
  std::vector<unsigned char> chunk(16384);
  if (unzGetGlobalInfo64(zip, &global) == UNZ_OK && unzGoToFirstFile(zip) == UNZ_OK) {
    for (uint64_t index = 0; index < kMaxEntries && index < global.number_entry; ++index) {
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(zip, &info, name.data(), 0xFFFF, extra.data(), 0xFFFF, nullptr, 0) != UNZ_OK) break;
      const size_t nameLength = info.size_filename < 0xFFFF ? info.size_filename : 0xFFFF;
      if (std::memchr(name.data(), 0, nameLength) == nullptr) {
        const std::wstring cleaned = CleanEntryName(Utf8ToUtf16(std::string(name.data(), nameLength)));
        EntryTargetPath(L"C:\\Corvalen\\", cleaned, false);
      }
      EntryAttributes(static_cast<uint32_t>(info.version), static_cast<uint32_t>(info.external_fa));
      CalendarTime local;
      DosDateTimeToCalendarTime(static_cast<uint32_t>(info.dosDate), &local);
      const size_t extraLength = info.size_file_extra < 0xFFFF ? info.size_file_extra : 0xFFFF;
      ParseExtendedTimestamp(extra.data(), extraLength);

      if ((info.flag & 1) == 0 && unzOpenCurrentFile(zip) == UNZ_OK) {
        const int localExtra = unzGetLocalExtrafield(zip, extra.data(), 0xFFFF);
        if (localExtra > 0) {
          const ExtendedTimestamp times = ParseExtendedTimestamp(extra.data(), static_cast<size_t>(localExtra));
          if (times.hasWrite) UnixTimeToFileTimeTicks(times.write);
        }
        for (int got; inflated < kMaxInflatedBytes &&
                      (got = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0;)
          inflated += static_cast<uint64_t>(got);
        unzCloseCurrentFile(zip);
      }
      if (unzGoToNextFile(zip) != UNZ_OK) break;
    }
  }
  unzClose(zip);
  return 0;
}
