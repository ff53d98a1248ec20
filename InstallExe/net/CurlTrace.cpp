#include "net/CurlTrace.h"

#include <windows.h>

#include <atomic>

namespace {

#ifdef NDEBUG
constexpr CurlTrace::Sink kInitialSink = nullptr;
#else
void DebuggerSink(const std::string& line) { OutputDebugStringA((line + "\n").c_str()); }
constexpr CurlTrace::Sink kInitialSink = &DebuggerSink;
#endif

std::atomic<CurlTrace::Sink> currentSink{kInitialSink};

}  // namespace

void CurlTrace::SetSink(Sink sink) { currentSink.store(sink); }

void CurlTrace::Apply(CURL* handle) {
  Sink sink = currentSink.load();
  if (!sink) {
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
    return;
  }
  // The sink travels with the handle, so a later SetSink does not change
  // where a running transfer writes.
  curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &CurlTrace::OnDebug);
  curl_easy_setopt(handle, CURLOPT_DEBUGDATA, reinterpret_cast<void*>(sink));
  curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
}

std::string CurlTrace::Redact(const char* text, size_t size) {
  std::string line;
  line.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') continue;
    if (c == '?') {
      // A query string may hold the statistics fields (install identifier,
      // sign) and, inside the JSON object, any character at all: the rest of
      // the line goes.
      line += "?...";
      break;
    }
    line += c;
  }
  return line;
}

int CurlTrace::OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* context) {
  // Header lines and data (both directions, TLS records included) may carry
  // identifiers or content; only libcurl's own messages pass.
  if (type != CURLINFO_TEXT || !context) return 0;
  reinterpret_cast<Sink>(context)(Redact(data, size));
  return 0;
}
