// ZIP archives built byte by byte for tests: stored entries, and the
// malformed variants that real tools never write.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A ZIP archive of stored entries, enough for the job's extraction step.
inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string local, central;
  auto put16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
  };
  for (const auto& [name, data] : entries) {
    uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    uint32_t offset = static_cast<uint32_t>(local.size());
    put32(local, 0x04034b50);
    put16(local, 10), put16(local, 0), put16(local, 0), put16(local, 0), put16(local, 0x21);
    put32(local, crc), put32(local, static_cast<uint32_t>(data.size())), put32(local, static_cast<uint32_t>(data.size()));
    put16(local, static_cast<unsigned>(name.size())), put16(local, 0);
    local += name + data;
    put32(central, 0x02014b50);
    put16(central, 20), put16(central, 10), put16(central, 0), put16(central, 0), put16(central, 0), put16(central, 0x21);
    put32(central, crc), put32(central, static_cast<uint32_t>(data.size())), put32(central, static_cast<uint32_t>(data.size()));
    put16(central, static_cast<unsigned>(name.size())), put16(central, 0), put16(central, 0), put16(central, 0);
    put16(central, 0), put32(central, 0), put32(central, offset);
    central += name;
  }
  std::string end;
  put32(end, 0x06054b50);
  put16(end, 0), put16(end, 0), put16(end, static_cast<unsigned>(entries.size()));
  put16(end, static_cast<unsigned>(entries.size()));
  put32(end, static_cast<uint32_t>(central.size())), put32(end, static_cast<uint32_t>(local.size())), put16(end, 0);
  return local + central + end;
}

// A ZIP archive that holds `size` bytes in all: one stored entry "a.txt"
// padded to fit (108 bytes of records around it).
inline std::string ZipOfSize(size_t size) { return StoredZip({{"a.txt", std::string(size - 108, 'a')}}); }

// An archive of no entries, made long enough by its comment.
inline std::string EmptyZipWithComment(size_t commentSize) {
  std::string zip = StoredZip({});
  zip[20] = static_cast<char>(commentSize & 0xFF);
  zip[21] = static_cast<char>(commentSize >> 8);
  return zip + std::string(commentSize, 'c');
}

// A ZIP64 end record and locator that declare `count` entries for the
// archive's directory, in front of an end record that defers to them.
inline std::string WithZip64EntryCount(std::string zip, uint64_t count) {
  const size_t end = zip.size() - 22;
  const std::string eocd = zip.substr(end);
  auto le = [](uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  auto get32 = [&eocd](size_t at) {
    uint64_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(eocd[at + static_cast<size_t>(i)]);
    return v;
  };
  const uint64_t size = get32(12), offset = get32(16);
  std::string record = le(0x06064b50, 4) + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 4) + le(0, 4) + le(count, 8) +
                       le(count, 8) + le(size, 8) + le(offset, 8);
  std::string locator = le(0x07064b50, 4) + le(0, 4) + le(end, 8) + le(1, 4);
  std::string newEnd = le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(0xFFFF, 2) + le(0xFFFF, 2) + le(0xFFFFFFFF, 4) +
                       le(0xFFFFFFFF, 4) + le(0, 2);
  return zip.substr(0, end) + record + locator + newEnd;
}

