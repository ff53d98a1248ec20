/*
 * Runs libcurl's global initialisation once per process and gives every caller its result.
 */
#include "net/CurlGlobalInit.h"

#include <curl/curl.h>

#include <mutex>

int EnsureCurlGlobalInit() {
  static std::once_flag once;
  // Kept static, so later calls return the first call's code, a failure included.
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result;
}
