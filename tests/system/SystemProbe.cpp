// The system services driven from Python e2e tests, whose checkers (hashlib,
// iconv, reg query) run on the host. Files carry the data both ways so no
// console code page gets in between. This program has no version resource.
//   md5 <folder>                 per file, sorted by name: "<name> <digest
//                                fed whole> <digest fed in random pieces>"
//   to-ansi <utf16le in> <out>   WideToAnsi
//   from-ansi <in> <utf16le out> AnsiToWide
//   from-utf8 <in> <utf16le out> Utf8ToWide
//   reg-write <utf16le in>       RegistryKey(HKCU).WriteText of the WideToAnsi
//                                of the file's three lines: key, value, data
//   reg-read <utf16le in> <out>  ReadRegistryText of the key and value named
//                                by the file's first two lines, as bytes
// (Names and data travel in files: the rig's Unix side has no Chinese
// locale, so Chinese command-line arguments would not arrive intact.)
//   own-version                  prints "[" GetOwnFileVersion() "]"
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "system/Md5.h"
#include "system/RegistryKey.h"
#include "system/SystemInfo.h"
#include "system/TextConvert.h"

namespace {

bool ReadBytes(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1 << 30);
  if (ok) {
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ok = bytes.empty() || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                           read == bytes.size());
  }
  CloseHandle(file);
  return ok;
}

bool WriteBytes(const std::wstring& path, const void* data, size_t size) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = size == 0 || (WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size);
  CloseHandle(file);
  return ok;
}

std::wstring BytesToWide(const std::string& bytes) {
  std::wstring wide(bytes.size() / 2, L'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return wide;
}

bool WriteWide(const std::wstring& path, const std::wstring& text) {
  std::string bytes;
  for (wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return WriteBytes(path, bytes.data(), bytes.size());
}

// The "\n"-separated lines of a UTF-16LE file, each as WideToAnsi gives it.
bool ReadLines(const std::wstring& path, std::vector<std::string>& lines) {
  std::string bytes;
  if (!ReadBytes(path, bytes)) return false;
  std::wstring text = BytesToWide(bytes);
  size_t start = 0;
  for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    lines.push_back(WideToAnsi(text.substr(start, end - start)));
  lines.push_back(WideToAnsi(text.substr(start)));
  return true;
}

// Digest of `bytes` fed in pieces of pseudo-random lengths from 0 to 130,
// so block boundaries fall everywhere inside pieces and between them.
std::string PiecewiseDigest(const std::string& bytes, uint32_t seed) {
  Md5 md5;
  size_t at = 0;
  while (at < bytes.size()) {
    seed = seed * 1664525u + 1013904223u;
    size_t piece = std::min<size_t>((seed >> 16) % 131, bytes.size() - at);
    md5.Update(bytes.data() + at, piece);
    at += piece;
  }
  return md5.HexDigest();
}

int Md5Folder(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return 1;
  std::vector<std::wstring> names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) {
    std::string bytes;
    if (!ReadBytes(folder + L"\\" + name, bytes)) return 1;
    Md5 whole;
    whole.Update(bytes.data(), bytes.size());
    std::printf("%ls %s %s\n", name.c_str(), whole.HexDigest().c_str(),
                PiecewiseDigest(bytes, static_cast<uint32_t>(bytes.size())).c_str());
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::wstring command = argv[1];
  std::string bytes;
  if (command == L"md5" && argc == 3) return Md5Folder(argv[2]);
  if (command == L"to-ansi" && argc == 4) {
    if (!ReadBytes(argv[2], bytes)) return 1;
    std::string narrow = WideToAnsi(BytesToWide(bytes));
    return WriteBytes(argv[3], narrow.data(), narrow.size()) ? 0 : 1;
  }
  if (command == L"from-ansi" && argc == 4) {
    if (!ReadBytes(argv[2], bytes)) return 1;
    return WriteWide(argv[3], AnsiToWide(bytes)) ? 0 : 1;
  }
  if (command == L"from-utf8" && argc == 4) {
    if (!ReadBytes(argv[2], bytes)) return 1;
    return WriteWide(argv[3], Utf8ToWide(bytes)) ? 0 : 1;
  }
  if (command == L"reg-write" && argc == 3) {
    std::vector<std::string> lines;
    if (!ReadLines(argv[2], lines) || lines.size() != 3) return 1;
    return RegistryKey(HKEY_CURRENT_USER).WriteText(lines[0], lines[1], lines[2]) ? 0 : 1;
  }
  if (command == L"reg-read" && argc == 4) {
    std::vector<std::string> lines;
    if (!ReadLines(argv[2], lines) || lines.size() < 2) return 1;
    std::string text = ReadRegistryText(HKEY_CURRENT_USER, lines[0], lines[1]);
    return WriteBytes(argv[3], text.data(), text.size()) ? 0 : 1;
  }
  if (command == L"own-version" && argc == 2) {
    std::printf("[%s]\n", GetOwnFileVersion().c_str());
    return 0;
  }
  return 2;
}
