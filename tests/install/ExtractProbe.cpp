// Windows-side tool of the extraction tests and benchmark. Output is UTF-8,
// one fact per line, for the Python side to parse.
//
//   lv_extract_probe extract ARCHIVE INSTALL_DIR [--temp FOLDER] [--quiet]
//                             [--stop-after N]
//       Runs PackageExtractor. Prints "temp <folder>", then "progress <n>" per
//       report (--quiet: only "progress-count <n>"), then the result:
//       "status installed|broken|stopped", the "entries", "staged", "failed"
//       and "refused" counts, "failure-code <n>", "aside <path>" lines,
//       "seconds <s>" and "peak-working-set <bytes>".
//       --temp sets TMP first, so the extraction sees that temporary folder;
//       --stop-after makes the stop check answer yes after N staged entries.
//   lv_extract_probe list ARCHIVE [--stock]
//       Reads every entry record, through our buffered file layer or minizip's
//       stock Win32 one; prints "entries", "reads" (buffered only), "seconds".
//   lv_extract_probe stat PATH
//       Prints "attributes <n>" and "creation|access|write <FILETIME ticks>".
#include <windows.h>
#include <psapi.h>

// iowin32.h relies on unzip.h having been included first.
#include <unzip.h>
#include <iowin32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "install/PackageExtractor.h"
#include "install/ZipArchive.h"

namespace {

std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

// Collected and written at once: console output under Wine is slow per call.
std::string output;

void Line(const std::string& text) { output += text + "\n"; }

int Finish(int code) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), output.data(), static_cast<DWORD>(output.size()), &written, nullptr);
  return code;
}

double Seconds(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

uint64_t Ticks(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

int Extract(const std::vector<std::wstring>& args) {
  if (args.size() < 4) return 2;
  bool quiet = false;
  long stopAfter = -1;
  for (size_t i = 4; i < args.size(); ++i) {
    if (args[i] == L"--quiet") quiet = true;
    if (args[i] == L"--stop-after" && i + 1 < args.size()) stopAfter = std::wcstol(args[++i].c_str(), nullptr, 10);
    if (args[i] == L"--temp" && i + 1 < args.size()) SetEnvironmentVariableW(L"TMP", args[++i].c_str());
  }
  wchar_t temp[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  Line("temp " + Utf8(std::wstring(temp, n)));

  std::vector<int> reports;
  PackageExtractor extractor(args[3], [&reports](int percent) { reports.push_back(percent); });
  if (stopAfter >= 0) {
    extractor.SetStopCheck([&reports, stopAfter] { return static_cast<long>(reports.size()) >= stopAfter; });
  }
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  const ExtractionResult result = extractor.ExtractPackage(args[2]);
  double seconds = Seconds(start);

  if (quiet) {
    Line("progress-count " + std::to_string(reports.size()));
  } else {
    for (int percent : reports) Line("progress " + std::to_string(percent));
  }
  const char* status = result.status == ExtractionResult::Status::kInstalled ? "installed"
                       : result.status == ExtractionResult::Status::kStopped ? "stopped"
                                                                              : "broken";
  Line(std::string("status ") + status);
  Line("entries " + std::to_string(result.entries));
  Line("staged " + std::to_string(result.staged));
  Line("failed " + std::to_string(result.failed));
  Line("refused " + std::to_string(result.refused));
  Line("failure-code " + std::to_string(result.failureCode));
  for (const auto& path : result.movedAside) Line("aside " + Utf8(path));
  Line("seconds " + Fixed(seconds));
  PROCESS_MEMORY_COUNTERS memory = {};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) {
    Line("peak-working-set " + std::to_string(memory.PeakWorkingSetSize));
  }
  return 0;
}

int List(const std::vector<std::wstring>& args) {
  if (args.size() < 3) return 2;
  bool stock = args.size() > 3 && args[3] == L"--stock";
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  uint64_t entries = 0;
  if (stock) {
    zlib_filefunc64_def functions;
    fill_win32_filefunc64W(&functions);
    unzFile file = unzOpen2_64(args[2].c_str(), &functions);
    if (!file) return 1;
    char name[65536];
    unz_file_info64 info;
    for (int rc = unzGoToFirstFile(file); rc == UNZ_OK; rc = unzGoToNextFile(file)) {
      if (unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK) ++entries;
    }
    unzClose(file);
  } else {
    ZipArchive archive(args[2]);
    if (!archive.IsOpen()) return 1;
    ZipEntry entry;
    for (uint64_t i = 0; i < archive.EntryCount(); ++i) entries += archive.ReadEntry(i, &entry) ? 1 : 0;
    Line("reads " + std::to_string(archive.SystemReads()));
  }
  Line("entries " + std::to_string(entries));
  Line("seconds " + Fixed(Seconds(start)));
  return 0;
}

int Stat(const std::vector<std::wstring>& args) {
  if (args.size() < 3) return 2;
  DWORD attributes = GetFileAttributesW(args[2].c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 1;
  Line("attributes " + std::to_string(attributes));
  HANDLE file = CreateFileW(args[2].c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  FILETIME creation, access, write;
  BOOL ok = GetFileTime(file, &creation, &access, &write);
  CloseHandle(file);
  if (!ok) return 1;
  Line("creation " + std::to_string(Ticks(creation)));
  Line("access " + std::to_string(Ticks(access)));
  Line("write " + std::to_string(Ticks(write)));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv, argv + argc);
  if (args.size() < 2) return 2;
  if (args[1] == L"extract") return Finish(Extract(args));
  if (args[1] == L"list") return Finish(List(args));
  if (args[1] == L"stat") return Finish(Stat(args));
  return 2;
}
