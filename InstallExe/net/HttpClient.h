// The installer's HTTP client over libcurl's easy interface: text GETs on the
// client's own transfer handle, and file downloads with progress on a handle
// that exists only for the call.
//
// Every operation is synchronous and runs its callbacks on the calling thread,
// inside the transfer. InitLibCurl and HttpGet hold the client's lock for
// their whole run, so one client may be shared, but in the installer each
// client is used by one thread. DownloadFile reads only the chain builder.
// Every handle verifies the server's certificate and host name against the
// Windows certificate store and uses no signals, so any thread may transfer.
#pragma once

#include <winsock2.h>  // before windows.h, as curl.h needs
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "net/CurlHandles.h"
#include "net/TlsTrust.h"

// Download progress: the caller's target, the total size (0 while unknown),
// the bytes received so far and the average speed in bytes per second.
// Returns true to go on, false to abort the download.
using DownloadProgressCallback = bool (*)(void* target, int64_t total, int64_t received, double speed);

// When a download attempt counts as stuck and is ended, so that the caller's
// retries take over instead of the installer waiting for ever.
struct DownloadStallLimits {
  // The attempt ends once the speed stays below lowSpeedBytesPerSecond for
  // lowSpeedSeconds in a row (libcurl measures over the last few seconds).
  long lowSpeedBytesPerSecond;
  long lowSpeedSeconds;
  // Limit for reaching the server: TCP connection and TLS handshake.
  long connectSeconds;
};

// A download that receives nothing at all for a minute is stuck: a live
// connection, however slow, delivers something within that time. Anything
// that moves is left alone, because an ended attempt starts again from the
// first byte. Reaching the server gets the same 30 seconds as a text request.
constexpr DownloadStallLimits kDownloadStallLimits{1, 60, 30};

class HttpClient {
 public:
  // A client without transfer handle; InitLibCurl creates it.
  HttpClient();
  // Destroys the transfer handle, if any.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Creates and configures the client's transfer handle (30-second limits
  // for connecting and for the whole transfer, redirects followed). Returns
  // false when no handle can be created. Call once, before HttpGet.
  bool InitLibCurl();

  // GETs `url` ("https://" put in front when it names neither "http://" nor
  // "https://"). On success `result` receives the body (also of an error
  // status), otherwise the library's error text, or "InitLibCurl is not
  // invoked" without handle. A non-empty `copyFileName` is deleted first and
  // then receives the body as it arrives. Returns the last HTTP status, 0 when
  // no response arrived or `url` is empty (then `result` is untouched).
  int HttpGet(const std::string& url, std::string& result, const std::wstring& copyFileName);

  // Downloads `url` into `fileName` (deleted first, parent folders created),
  // reporting progress to `progress` with `target`. A non-empty `dnsServers`
  // ("a.b.c.d[,...]") is used for name resolution where the library can; the
  // system resolver otherwise. Returns true when the transfer completed with a
  // final status of 200 to 399; on any failure the file is deleted.
  bool DownloadFile(void* target, const char* url, const std::string& dnsServers, const std::wstring& fileName,
                    DownloadProgressCallback progress, const DownloadStallLimits& limits = kDownloadStallLimits);

  // As DownloadFile, into the open file `file` (write access), which is
  // emptied first and stays open: a caller that holds the only handle that
  // may write decides alone what the file holds. Nothing is deleted.
  bool DownloadToHandle(void* target, const char* url, const std::string& dnsServers, HANDLE file,
                        DownloadProgressCallback progress, const DownloadStallLimits& limits = kDownloadStallLimits);

  // How a download asks the system to build a server's chain after its root
  // was missing (TlsTrust::BuildChainWithWindows unless set): tests stand in
  // for the system fetching a trusted root. Set before any download.
  void SetChainBuilder(TlsTrust::ChainBuilder builder) { chainBuilder_ = std::move(builder); }

 private:
  // Performs a GET of `url` on the handle; the caller holds the lock.
  // Returns false on a transfer error, whose text goes to errorText.
  bool PerformGet(const char* url);

  static size_t OnBody(char* data, size_t size, size_t count, void* client);
  static size_t OnHeader(char* data, size_t size, size_t count, void* client);

  std::string headerText;
  std::string bodyText;
  CurlEasy handle;
  std::string errorText;
  std::wstring copyFileName;
  std::mutex lock;
  TlsTrust::ChainBuilder chainBuilder_ = &TlsTrust::BuildChainWithWindows;
};
