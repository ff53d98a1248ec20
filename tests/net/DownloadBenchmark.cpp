// Times HttpClient::DownloadFile for one URL, for the throughput comparison
// with command-line curl (tests/net/download_benchmark.sh).
//   download_benchmark URL FILE [RUNS]
// Prints one line per run: seconds, bytes, MB/s, progress calls.
#include "net/HttpClient.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Adds one to the long that target points to on each progress report; returning true lets the
// download go on, since a false return ends it.
bool CountProgress(void* target, int64_t, int64_t, double) {
  ++*static_cast<long*>(target);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: download_benchmark URL FILE [RUNS]\n");
    return 2;
  }
  std::string url;
  // Each UTF-16 unit is cast to char, so an ASCII URL passes through unchanged.
  for (const wchar_t* c = argv[1]; *c; ++c) url += static_cast<char>(*c);
  const std::wstring file = argv[2];
  // _wtoi yields 0 for text that is not a number, and then no run happens.
  const int runs = argc > 3 ? _wtoi(argv[3]) : 1;

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  HttpClient client;
  for (int run = 0; run < runs; ++run) {
    long calls = 0;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    const bool ok = client.DownloadFile(&calls, url.c_str(), "", file, &CountProgress);
    QueryPerformanceCounter(&end);
    // Counter ticks over ticks per second give seconds: 20,000,000 ticks at a frequency of
    // 10,000,000 is 2 s.
    const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    // If the attribute call fails, the zeroed data leaves the size at 0 bytes.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
    const double bytes = static_cast<double>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    // MB/s uses decimal megabytes: 50,000,000 bytes in 2 s prints 25.0.
    std::printf("%s %.3f s %.0f bytes %.1f MB/s %ld progress calls\n", ok ? "ok" : "FAILED", seconds, bytes,
                bytes / seconds / 1e6, calls);
    std::fflush(stdout);
  }
  // Every run writes the same file, and it is removed only after the last run.
  DeleteFileW(file.c_str());
  return 0;
}
