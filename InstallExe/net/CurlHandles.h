// Owners of libcurl's handles, so every exit path of a transfer releases them.
#pragma once

#include <curl/curl.h>

#include <memory>

struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
// A transfer handle; curl_easy_cleanup runs when the owner goes.
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlHeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
// A request-header list; libcurl keeps only a pointer to it, so the list must
// outlive the transfer that uses it.
using CurlHeaderList = std::unique_ptr<curl_slist, CurlHeaderListDeleter>;
