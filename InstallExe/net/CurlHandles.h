// Owners of libcurl's handles, so every exit path of a transfer releases them.
#pragma once

#include <curl/curl.h>

#include "base/ScopedGeneric.h"

struct CurlEasyTraits {
  static CURL* InvalidValue() { return nullptr; }
  static bool IsValid(CURL* handle) { return handle != nullptr; }
  static void Free(CURL* handle) { curl_easy_cleanup(handle); }
};
// A transfer handle; curl_easy_cleanup runs when the owner goes.
using CurlEasy = nbase::ScopedGeneric<CURL*, CurlEasyTraits>;

struct CurlHeaderListTraits {
  static curl_slist* InvalidValue() { return nullptr; }
  static bool IsValid(curl_slist* list) { return list != nullptr; }
  static void Free(curl_slist* list) { curl_slist_free_all(list); }
};
// A request-header list; libcurl keeps only a pointer to it, so the list must
// outlive the transfer that uses it.
using CurlHeaderList = nbase::ScopedGeneric<curl_slist*, CurlHeaderListTraits>;
