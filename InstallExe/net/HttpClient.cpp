#include "net/HttpClient.h"

#include <windows.h>

#include <cstdio>
#include <memory>

#include "base/ScopedGeneric.h"
#include "net/CurlGlobalInit.h"
#include "net/CurlTrace.h"
#include "net/HttpRequestText.h"
#include "net/TlsTrust.h"
#include "system/FileUtil.h"

namespace {

constexpr long kTextRequestSeconds = 30;
// Far more than any real redirect chain; without a cap a redirect loop would
// keep a download, which has no overall time limit, busy for ever.
constexpr long kMaxRedirects = 30;

// A C stream; closing it flushes what is buffered.
struct FileTraits {
  static FILE* InvalidValue() { return nullptr; }
  static bool IsValid(FILE* file) { return file != nullptr; }
  static void Free(FILE* file) { fclose(file); }
};
using FileHandle = nbase::ScopedGeneric<FILE*, FileTraits>;

// What the progress relay needs; lives on DownloadFile's stack for the
// transfer.
struct ProgressRelayRecord {
  void* target;
  CURL* handle;
  DownloadProgressCallback callback;
};

// Creates the folder that is to hold `fileName`, when the name has one.
void CreateParentFolder(const std::wstring& fileName) {
  const size_t separator = fileName.find_last_of(L"\\/");
  if (separator != std::wstring::npos) CreateMissingFolders(fileName.substr(0, separator));
}

// Settings every handle shares: verification against the Windows certificate
// store (libcurl verifies peer and host name by default; the build has no CA
// bundle of its own), HTTPS only, also after redirects, and a redirect cap.
// A redirect to plain HTTP would let anyone on the path serve the package
// that this elevated process unpacks and starts.
void ApplyTransferPolicy(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_DEFAULT_PROTOCOL, "https");
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  const size_t written = fwrite(data, size, count, static_cast<FILE*>(file));
  // A short count makes libcurl end the transfer with CURLE_WRITE_ERROR.
  return written == count ? size * count : written;
}

int RelayProgress(void* record, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
  const auto* relay = static_cast<const ProgressRelayRecord*>(record);
  curl_off_t speed = 0;
  curl_easy_getinfo(relay->handle, CURLINFO_SPEED_DOWNLOAD_T, &speed);
  if (!relay->callback) return 0;
  const bool goOn = relay->callback(relay->target, downloadTotal, downloaded, static_cast<double>(speed));
  return goOn ? 0 : 1;  // non-zero aborts with CURLE_ABORTED_BY_CALLBACK
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

bool HttpClient::InitLibCurl() {
  std::lock_guard<std::mutex> guard(lock);
  errorText.clear();
  EnsureCurlGlobalInit();
  handle.reset(curl_easy_init());
  if (!handle) return false;

  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(h, CURLOPT_HEADER, 0L);
  CurlTrace::Apply(h);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, kTextRequestSeconds);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kTextRequestSeconds);
  ApplyTransferPolicy(h);
  return true;
}

int HttpClient::HttpGet(const std::string& url, std::string& result, const std::wstring& copyFile) {
  std::lock_guard<std::mutex> guard(lock);
  copyFileName = copyFile;
  if (!copyFileName.empty()) DeleteFileW(copyFileName.c_str());
  if (url.empty()) return 0;
  CreateParentFolder(copyFileName);

  const std::string effectiveUrl = EffectiveUrl(url);
  const bool ok = PerformGet(effectiveUrl.c_str());

  long status = 0;
  const CURLcode query = curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
  if (query != CURLE_OK) status = query;

  if (ok)
    result = bodyText;
  else
    result = handle ? errorText : "InitLibCurl is not invoked";
  return static_cast<int>(status);
}

bool HttpClient::PerformGet(const char* url) {
  headerText.clear();
  bodyText.clear();
  if (!handle) return false;
  CURL* h = handle.get();

  CurlHeaderList headers;
  for (const std::string& line : RequestHeaderLines(url)) {
    // curl_slist_append returns the head of the list, or null (list intact).
    if (curl_slist* grown = curl_slist_append(headers.get(), line.c_str())) {
      headers.release();
      headers.reset(grown);
    }
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_URL, url);

  const CURLcode rc = curl_easy_perform(h);
  // The handle must not keep pointing at the list freed below.
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  if (rc != CURLE_OK) {
    errorText = curl_easy_strerror(rc);
    return false;
  }
  return true;
}

size_t HttpClient::OnBody(char* data, size_t size, size_t count, void* context) {
  const size_t n = size * count;
  auto* client = static_cast<HttpClient*>(context);
  if (!client) return n;
  if (!client->copyFileName.empty()) {
    // Opened per chunk and never fatal: the copy is a by-product, the body in
    // memory is what the caller asked for.
    FileHandle copy(_wfopen(client->copyFileName.c_str(), L"ab+"));
    if (copy) fwrite(data, 1, n, copy.get());
  }
  client->bodyText.append(data, n);
  return n;
}

size_t HttpClient::OnHeader(char* data, size_t size, size_t count, void* context) {
  const size_t n = size * count;
  if (auto* client = static_cast<HttpClient*>(context)) client->headerText.append(data, n);
  return n;
}

namespace {

size_t WriteToHandle(char* data, size_t size, size_t count, void* file) {
  const size_t n = size * count;
  DWORD written = 0;
  if (!WriteFile(static_cast<HANDLE>(file), data, static_cast<DWORD>(n), &written, nullptr)) return 0;
  return written;
}

struct TransferResult {
  CURLcode code = CURLE_FAILED_INIT;
  long status = 0;
  bool ok() const { return code == CURLE_OK && status >= 200 && status <= 399; }
};

// One download transfer on a handle of its own, its body going to `write`.
// A server whose chain ends in a root the store lacks gets one more try
// when building the chain the system's way added a root meanwhile; no body
// has arrived by then, so nothing is written twice.
TransferResult PerformDownload(void* target, const char* url, const std::string& dnsServers,
                               curl_write_callback write, void* writeData, DownloadProgressCallback progress,
                               const DownloadStallLimits& limits, const TlsTrust::ChainBuilder& buildChain) {
  TransferResult result;
  EnsureCurlGlobalInit();
  CurlEasy transfer(curl_easy_init());
  if (!transfer) return result;
  CURL* h = transfer.get();
  ProgressRelayRecord relay{target, h, progress};

  curl_easy_setopt(h, CURLOPT_URL, url);
  curl_easy_setopt(h, CURLOPT_HEADER, 0L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, writeData);
  CurlTrace::Apply(h);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  if (!dnsServers.empty()) {
    // Without c-ares libcurl answers CURLE_NOT_BUILT_IN; the system resolver
    // then does the work and the download goes ahead all the same.
    curl_easy_setopt(h, CURLOPT_DNS_SERVERS, dnsServers.c_str());
  }
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &RelayProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &relay);
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  ApplyTransferPolicy(h);
  // No overall time limit (a large package on a slow line may take long),
  // but an attempt that stops moving ends, so the caller can retry.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);

  TlsPeerRecord peer;
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &TlsTrust::PrepareContext);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &peer);

  result.code = curl_easy_perform(h);
  if (result.code == CURLE_PEER_FAILED_VERIFICATION && peer.IssuerMissing() && buildChain) {
    const size_t rootsBefore = TlsTrust::RootStoreCount();
    buildChain(peer.chain);
    if (TlsTrust::RootStoreCount() != rootsBefore) {
      // The store as it is now, not as libcurl cached it for the first try.
      curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
      result.code = curl_easy_perform(h);
    }
  }
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}

}  // namespace

bool HttpClient::DownloadFile(void* target, const char* url, const std::string& dnsServers,
                              const std::wstring& fileName, DownloadProgressCallback progress,
                              const DownloadStallLimits& limits) {
  DeleteFileW(fileName.c_str());
  if (!url || !*url) return false;
  CreateParentFolder(fileName);

  // Truncating rather than appending: whatever an earlier attempt left that
  // could not be deleted must not end up in front of this download.
  FileHandle file(_wfopen(fileName.c_str(), L"wb"));
  if (!file) return false;
  const TransferResult result =
      PerformDownload(target, url, dnsServers, &WriteToFile, file.get(), progress, limits, chainBuilder_);
  // Buffered data reaches the disk only here; a failed close (disk full)
  // leaves a short file that must not count as a download.
  const bool closed = fclose(file.release()) == 0;

  if (result.ok() && closed) return true;
  DeleteFileW(fileName.c_str());
  return false;
}

bool HttpClient::DownloadToHandle(void* target, const char* url, const std::string& dnsServers, HANDLE file,
                                  DownloadProgressCallback progress, const DownloadStallLimits& limits) {
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) return false;
  if (!url || !*url) return false;
  return PerformDownload(target, url, dnsServers, &WriteToHandle, file, progress, limits, chainBuilder_).ok();
}
