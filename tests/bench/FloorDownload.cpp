// The download floor: one bare libcurl transfer into a file, with the same
// static libcurl, OpenSSL and c-ares the installer links and the same trust
// (the Windows certificate store through CURLSSLOPT_NATIVE_CA, where the rig
// put its test CA). Nothing else: no progress, no retries, no checks.
//   lv_floor_download URL OUT
// Prints "seconds <s> bytes <n>" (the transfer alone, without the process
// start); exit code 0 when the server answered 2xx and the file was written.
#include <curl/curl.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/ScopedGeneric.h"

namespace {

struct StdioFileTraits {
  static FILE* InvalidValue() { return nullptr; }
  static bool IsValid(FILE* file) { return file != nullptr; }
  static void Free(FILE* file) { fclose(file); }
};
struct CurlEasyTraits {
  static CURL* InvalidValue() { return nullptr; }
  static bool IsValid(CURL* handle) { return handle != nullptr; }
  static void Free(CURL* handle) { curl_easy_cleanup(handle); }
};

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lv_floor_download URL OUT\n");
    return 2;
  }
  const std::string url = Narrow(argv[1]);
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);

  if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) return 1;
  nbase::ScopedGeneric<FILE*, StdioFileTraits> file(_wfopen(argv[2], L"wb"));
  nbase::ScopedGeneric<CURL*, CurlEasyTraits> handle(curl_easy_init());
  if (!file || !handle) return 1;
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteToFile);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, file.get());
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  const CURLcode rc = curl_easy_perform(h);
  curl_off_t bytes = 0;
  curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &bytes);
  const bool closed = fclose(file.release()) == 0;
  QueryPerformanceCounter(&end);

  if (rc != CURLE_OK || !closed) {
    std::fprintf(stderr, "download failed: %s\n", curl_easy_strerror(rc));
    return 1;
  }
  std::printf("seconds %.3f bytes %lld\n", static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart,
              static_cast<long long>(bytes));
  return 0;
}
