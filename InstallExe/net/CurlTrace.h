// libcurl's own trace of a transfer (connections, TLS, redirects, errors).
//
// The installer is a GUI program: its standard error stream leads nowhere a
// user could read, but may lead into whatever file a parent process gave it,
// and writing to a console under Wine costs a round trip per character. The
// request lines and headers of a statistics request also carry the install
// identifier. So the trace is off unless a sink is installed, and a sink only
// ever receives libcurl's informational text, with every query string cut
// off: never a header line, never body data.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

class CurlTrace {
 public:
  // Receives one informational line (without its line break).
  using Sink = void (*)(const std::string& line);

  // Installs the process-wide sink; nullptr turns the trace off. Handles
  // configured afterwards use it. Debug builds start with a sink that passes
  // the lines to OutputDebugString; release builds start with none.
  static void SetSink(Sink sink);

  // Sets CURLOPT_VERBOSE on `handle`: on, through the filtering debug
  // function, when a sink is installed; off otherwise.
  static void Apply(CURL* handle);

  // One informational text as a sink receives it: line breaks removed, and
  // everything from the first '?' to the end replaced by "?...".
  static std::string Redact(const char* text, size_t size);

 private:
  static int OnDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* context);
};
