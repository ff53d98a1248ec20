// HttpClient against the rig's local HTTPS server: text GETs, downloads,
// stalls, and folder creation.
#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/HttpClient.h"
#include "support/ScopedTempFolder.h"

namespace {

// The body the test server returns for /hello.
const std::string kHello = "hello from the test server\n";
// The body of the server's 404 page, which HttpGet returns as the result text.
const std::string kNotFoundPage = "<html><body>404 Not Found</body></html>";
// The exact User-Agent line the client sends; the echo test compares the request with it.
const std::string kUserAgentLine =
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/70.0.3538.25 Safari/537.36 Core/1.70.3878.400 QQBrowser/10.8.4518.400";

// The stall limits lowered from the product's so that a stall test takes
// seconds: below 1 KB/s for 2 s ends an attempt; 2 s to connect.
constexpr DownloadStallLimits kQuickStallLimits{1024, 2, 2};

// One progress callback's arguments: total size, bytes received so far and speed.
struct ProgressSample {
  int64_t total;
  int64_t received;
  double speed;
};

// refuse makes RecordProgress return false, which the "progress callback aborts" row uses to end a
// download.
struct ProgressLog {
  std::vector<ProgressSample> samples;
  bool refuse = false;
};

// target must point to a ProgressLog. Each call is logged, including the one that refuses.
bool RecordProgress(void* target, int64_t total, int64_t received, double speed) {
  auto* log = static_cast<ProgressLog*>(target);
  log->samples.push_back({total, received, speed});
  return !log->refuse;
}

// Splits on '\n' only, so any '\r' stays in the line. A final newline adds no empty line: "a\nb\n"
// and "a\nb" both give {"a","b"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Asks the server how a stalled response ended: "client" once the client has
// hung up, "server" when the server's own time ran out.
std::string StallOutcome(const std::string& id) {
  // Polls up to 100 times, 100 ms apart, for about 10 s. It returns the last answer, which is
  // still "pending" if the server never settled.
  std::string outcome;
  for (int i = 0; i < 100; ++i) {
    outcome = ServerText("/__stalls/" + id);
    if (outcome != "pending") break;
    Sleep(100);
  }
  return outcome;
}

// A listener that takes TCP connections (the system's backlog completes the
// handshake) but never answers: a TLS handshake to it stalls.
class SilentListener {
 public:
  // sin_port stays 0, so the system picks a free port, and getsockname reads it back. Connections
  // are never accepted; they wait in the backlog of 4.
  SilentListener() {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(socket_, 4);
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Closing the socket drops the connections still waiting in the backlog.
  ~SilentListener() { closesocket(socket_); }
  // Copying is deleted because the object owns the socket, and a copy would close it a second
  // time.
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int port() const { return port_; }

 private:
  SOCKET socket_;
  int port_ = 0;
};

// Skips every test when no test server is running. Each test gets its own temporary folder; folder
// has no trailing slash, so tests append L"\\name".
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTestServer()) GTEST_SKIP() << "no test server (run through scripts/dev-test.sh or scripts/test.sh)";
    // folder is the temporary folder's path, to which the tests add L"\\name".
    folder = temp_.pathWithoutSlash();
  }
  ScopedTempFolder temp_;
  std::wstring folder;
};

// --- HttpGet -----------------------------------------------------------------

TEST_F(HttpClientTest, HttpGetReturnsStatusWithBodyOrErrorText) {
  // The port from ClosedPort is used for the "connection refused" row.
  const std::string refusedUrl = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello";
  struct Case {
    const char* what;
    std::string url;
    int status;
    std::string result;
  } cases[] = {
      {"verified HTTPS", ServerUrl("TRUSTED", "/hello"), 200, kHello},
      {"no scheme: requested over HTTPS", ServerHost("TRUSTED") + "/hello", 200, kHello},
      {"redirect followed", ServerUrl("TRUSTED", "/redirect?to=/hello"), 200, kHello},
      {"plain HTTP is refused", ServerUrl("PLAIN", "/hello"), 0, curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL)},
      // The redirect's own status stays the last one received.
      {"a redirect to plain HTTP is refused", ServerUrl("TRUSTED", "/redirect?to=" + ServerUrl("PLAIN", "/hello")), 302,
       curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL)},
      {"error status: its page is the body", ServerUrl("TRUSTED", "/files/no-such-file"), 404, kNotFoundPage},
      {"3xx without location", ServerUrl("TRUSTED", "/status/302"), 302, "status 302 without a location\n"},
      {"untrusted certificate", ServerUrl("UNTRUSTED", "/hello"), 0,
       curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION)},
      {"certificate for another host", ServerUrl("WRONGHOST", "/hello"), 0,
       curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION)},
      {"connection refused", refusedUrl, 0, curl_easy_strerror(CURLE_COULDNT_CONNECT)},
      {"leading spaces: the URL goes to the library as given", "  " + ServerUrl("TRUSTED", "/hello"), 0,
       curl_easy_strerror(CURLE_URL_MALFORMAT)},
  };
  // One client for all rows: each request starts from empty texts.
  HttpClient client;
  // HttpGet needs InitLibCurl first; without it the call fails, as
  // EmptyUrlOrMissingInitSendNothing shows.
  ASSERT_TRUE(client.InitLibCurl());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The preset text shows that HttpGet replaces the result text and does not append to it.
    std::string result = "left from before";
    EXPECT_EQ(client.HttpGet(c.url, result, std::wstring()), c.status);
    EXPECT_EQ(result, c.result);
  }
}

// /echo answers with the request line and header lines it received, one per line, which Lines
// splits.
TEST_F(HttpClientTest, ServerReceivesTheFiveRequestHeadersInOrder) {
  struct Case {
    const char* what;
    std::string url;
    std::string requestLine;
    std::string hostLine;
  } cases[] = {
      {"HTTPS", ServerUrl("TRUSTED", "/echo?x=1"), "GET /echo?x=1 HTTP/1.1", "Host: " + ServerHost("TRUSTED")},
      {"no scheme: HTTPS", ServerHost("TRUSTED") + "/echo", "GET /echo HTTP/1.1", "Host: " + ServerHost("TRUSTED")},
  };
  HttpClient client;
  ASSERT_TRUE(client.InitLibCurl());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string result;
    ASSERT_EQ(client.HttpGet(c.url, result, std::wstring()), 200);
    // libcurl sends a given Host header in the place of its own, first after
    // the request line (as HTTP/1.1 recommends); the others keep list order.
    EXPECT_EQ(Lines(result), (std::vector<std::string>{c.requestLine, c.hostLine, "Accept: */*",
                                                       "Accept-Language: zh-CN", kUserAgentLine,
                                                       "Connection: Keep-Alive"}));
  }
}

// A non-empty third argument makes HttpGet write the body to that file as well as returning it. An
// old file is replaced, and missing folders are created.
TEST_F(HttpClientTest, CopyFileReceivesExactlyTheBody) {
  // Large enough to arrive in many chunks, each appended to the copy.
  const std::string content = RandomBytes(600 * 1024);
  const std::string url = ServerUrl("TRUSTED", ServeFile("copy-source.bin", content));
  struct Case {
    const char* what;
    std::wstring copy;
    bool stale;
  } cases[] = {
      {"a stale copy is replaced", folder + L"\\copy.bin", true},
      {"missing folders are created", folder + L"\\a\\b\\copy.bin", false},
  };
  HttpClient client;
  ASSERT_TRUE(client.InitLibCurl());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stale) {
      ASSERT_TRUE(WriteWholeFile(c.copy, "stale content of an earlier run"));
    }
    std::string result;
    ASSERT_EQ(client.HttpGet(url, result, c.copy), 200);
    // Comparing with == inside EXPECT_TRUE keeps 600 KB of bytes out of the failure message; only
    // the sizes are printed.
    EXPECT_TRUE(result == content) << "body of " << result.size() << " bytes";
    EXPECT_TRUE(ReadWholeFile(c.copy) == content) << "copy of " << ReadWholeFile(c.copy).size() << " bytes";
  }
}

// An empty URL returns 0, leaves the result text as it was and still deletes the copy file. A
// client that was never initialised returns CURLE_BAD_FUNCTION_ARGUMENT with an explaining text.
TEST_F(HttpClientTest, EmptyUrlOrMissingInitSendNothing) {
  const std::wstring copy = folder + L"\\stale.bin";
  ASSERT_TRUE(WriteWholeFile(copy, "stale"));

  HttpClient initialised;
  ASSERT_TRUE(initialised.InitLibCurl());
  std::string result = "left from before";
  EXPECT_EQ(initialised.HttpGet("", result, copy), 0);
  EXPECT_EQ(result, "left from before");
  EXPECT_FALSE(FileExists(copy)) << "the copy file is deleted even when nothing is requested";

  HttpClient uninitialised;
  EXPECT_EQ(uninitialised.HttpGet(ServerUrl("TRUSTED", "/hello"), result, std::wstring()), CURLE_BAD_FUNCTION_ARGUMENT);
  EXPECT_EQ(result, "InitLibCurl is not invoked");
}

// --- DownloadFile --------------------------------------------------------------

TEST_F(HttpClientTest, DownloadKeepsTheFileAndReportsProgress) {
  // 4 MiB is above the 1 MiB threshold below, so the rows that download it must report progress in
  // between.
  const std::string content = RandomBytes(4 << 20);
  const std::string path = ServeFile("download.bin", content);
  struct Case {
    const char* what;
    std::string url;
    std::string dnsServers;
    std::string expected;
  } cases[] = {
      {"plain download", ServerUrl("TRUSTED", path), "", content},
      // c-ares takes the server list; an address in the URL needs no lookup.
      {"with a DNS-server text", ServerUrl("TRUSTED", path), "127.0.0.1", content},
      {"through a redirect", ServerUrl("TRUSTED", "/redirect?to=" + path), "", content},
      {"3xx without location keeps that answer", ServerUrl("TRUSTED", "/status/302"), "",
       "status 302 without a location\n"},
  };
  // DownloadFile is used here without calling InitLibCurl first.
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring file = folder + L"\\download.bin";
    // The pre-filled file shows that a download replaces old content rather than appending to it.
    ASSERT_TRUE(WriteWholeFile(file, "left by an earlier attempt"));
    ProgressLog log;
    // The 3xx row counts as a success, and the file holds the answer's own body.
    EXPECT_TRUE(client.DownloadFile(&log, c.url.c_str(), c.dnsServers, file, &RecordProgress));
    const std::string got = ReadWholeFile(file);
    EXPECT_EQ(got.size(), c.expected.size());
    EXPECT_TRUE(got == c.expected);

    // Progress: the known total from some point on, counts that only grow,
    // ending at the full size.
    const int64_t size = static_cast<int64_t>(c.expected.size());
    ASSERT_FALSE(log.samples.empty());
    EXPECT_EQ(log.samples.back().total, size);
    EXPECT_EQ(log.samples.back().received, size);
    // Reports made before the size is known may carry another total, so the checks start at the
    // first sample whose total equals the size.
    auto known =
        std::find_if(log.samples.begin(), log.samples.end(), [&](const ProgressSample& s) { return s.total == size; });
    std::set<int64_t> counts;
    double fastest = 0;
    for (auto s = known; s != log.samples.end(); ++s) {
      EXPECT_EQ(s->total, size);
      if (s != known) {
        EXPECT_GE(s->received, std::prev(s)->received);
      }
      // Zero counts are left out, so counts holds the distinct positive counts; two of them, for
      // example 1 MiB and 4 MiB, prove a report before the end.
      if (s->received > 0) counts.insert(s->received);
      fastest = std::max(fastest, s->speed);
    }
    // A short body, such as the 29-byte 302 page, may arrive in a single report.
    if (size > (1 << 20)) {
      EXPECT_GE(counts.size(), 2u) << "progress reported while the data arrives";
      EXPECT_GT(fastest, 0.0) << "the speed is passed on";
    }
  }
}

// Every failure returns false and deletes the pre-filled target file, whether the failure came
// from status, certificate, transport, redirect or the callback.
TEST_F(HttpClientTest, FailedDownloadReturnsFalseAndLeavesNoFile) {
  const std::string path = ServeFile("fail.bin", RandomBytes(1 << 20));
  const std::string refusedUrl = "https://127.0.0.1:" + std::to_string(ClosedPort()) + path;
  struct Case {
    const char* what;
    std::string url;
    bool noUrl;
    bool refuse;
  } cases[] = {
      {"status 404", ServerUrl("TRUSTED", "/files/no-such-file"), false, false},
      {"status 500", ServerUrl("TRUSTED", "/status/500"), false, false},
      {"untrusted certificate", ServerUrl("UNTRUSTED", path), false, false},
      {"certificate for another host", ServerUrl("WRONGHOST", path), false, false},
      {"body shorter than announced", ServerUrl("TRUSTED", path + "?short=1000"), false, false},
      {"connection reset mid-body", ServerUrl("TRUSTED", path + "?reset=300000"), false, false},
      {"redirect loop", ServerUrl("TRUSTED", "/redirect-loop"), false, false},
      {"a redirect to a plain HTTP copy", ServerUrl("TRUSTED", "/redirect?to=" + ServerUrl("PLAIN", path)), false,
       false},
      {"plain HTTP", ServerUrl("PLAIN", path), false, false},
      {"connection refused", refusedUrl, false, false},
      {"progress callback aborts", ServerUrl("TRUSTED", path), false, true},
      {"empty URL", "", false, false},
      {"no URL", "", true, false},
  };
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring file = folder + L"\\package.zip";
    ASSERT_TRUE(WriteWholeFile(file, "left by an earlier attempt"));
    ProgressLog log;
    log.refuse = c.refuse;
    // The "no URL" row passes nullptr, and the "empty URL" row passes "".
    EXPECT_FALSE(client.DownloadFile(&log, c.noUrl ? nullptr : c.url.c_str(), "", file, &RecordProgress));
    EXPECT_FALSE(FileExists(file));
  }
  // Not one request reached the plain listener: nothing was sent in the clear.
  std::string hits;
  // HttpGet, unlike DownloadFile, needs InitLibCurl first.
  ASSERT_TRUE(client.InitLibCurl());
  // The server counts requests per listener and path. Both plain-HTTP rows aimed at the plain
  // listener, yet the count must stay 0.
  ASSERT_EQ(client.HttpGet(ServerUrl("TRUSTED", "/__hits?listener=plain&path=" + path), hits, std::wstring()), 200);
  EXPECT_EQ(hits, "0");
}

// Stands in for Windows fetching a trusted root while it builds a chain: it
// adds the test's "not fetched yet" root when the server's certificate was
// issued by it, and nothing for any other chain.
class RootFetcher {
 public:
  // root_ holds the DER bytes of the root from the rig's PKI; knowsTheRoot_ decides whether a
  // fetch can add it.
  explicit RootFetcher(bool knowsTheRoot) : root_(ReadPkiFile("missing-root.der")), knowsTheRoot_(knowsTheRoot) {}
  ~RootFetcher() { Forget(); }

  // Every call counts in builds, even one that adds nothing. The root is added only when the
  // leaf's issuer name matches the root's subject name.
  void operator()(const std::vector<std::string>& chain) {
    ++builds;
    if (!knowsTheRoot_ || chain.empty()) return;
    PCCERT_CONTEXT leaf = Certificate(chain[0]);
    PCCERT_CONTEXT root = Certificate(root_);
    const bool issuedByRoot = leaf && root &&
                              CertCompareCertificateName(X509_ASN_ENCODING, &leaf->pCertInfo->Issuer,
                                                         &root->pCertInfo->Subject);
    // Both contexts are freed here, before the early return below.
    if (leaf) CertFreeCertificateContext(leaf);
    if (root) CertFreeCertificateContext(root);
    if (!issuedByRoot) return;
    HCERTSTORE store = UserRootStore();
    // CERT_STORE_ADD_USE_EXISTING keeps an existing copy of the root rather than adding a second
    // one.
    CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(root_.data()),
                                     static_cast<DWORD>(root_.size()), CERT_STORE_ADD_USE_EXISTING, nullptr);
    CertCloseStore(store, 0);
  }

  // Takes the root out of the ROOT store again: its key goes (the store
  // keeps each certificate under its SHA-1 hash), and the store is reread.
  void Forget() {
    PCCERT_CONTEXT root = Certificate(root_);
    if (!root) return;
    BYTE hash[20];
    DWORD size = sizeof hash;
    if (CertGetCertificateContextProperty(root, CERT_SHA1_HASH_PROP_ID, hash, &size) && size == sizeof hash) {
      // The base path has 57 characters and the hash adds 40 hex digits, which fits the
      // 128-character buffer.
      wchar_t key[128] = L"Software\\Microsoft\\SystemCertificates\\ROOT\\Certificates\\";
      // Each byte adds two uppercase hex digits; a count of 4 leaves room for the terminating NUL.
      for (BYTE b : hash) swprintf(key + wcslen(key), 4, L"%02X", b);
      RegDeleteKeyW(HKEY_CURRENT_USER, key);
    }
    CertFreeCertificateContext(root);
  }

  // Public, so a test can read how many chain buildings the client asked for.
  int builds = 0;

 private:
  // The current user's own ROOT store, where the rig's test CA lives too.
  static HCERTSTORE UserRootStore() {
    // Opens the ROOT store of the current user, not of the machine.
    return CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
  }
  static PCCERT_CONTEXT Certificate(const std::string& der) {
    return CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                        static_cast<DWORD>(der.size()));
  }
  const std::string root_;
  const bool knowsTheRoot_;
};

// Each row checks whether the attempt succeeds, how many chain buildings were asked for and how
// many requests reached the server.
TEST_F(HttpClientTest, AMissingTrustedRootIsFetchedAndTheAttemptTriedOnceMore) {
  ASSERT_FALSE(ReadPkiFile("missing-root.der").empty()) << "the rig's PKI has no missing-root.der";
  const std::string path = ServeFile("root.bin", RandomBytes(20000));
  struct Case {
    const char* what;
    std::string listener;
    const char* serverName;  // the listener as the server's hit count names it
    bool systemKnowsTheRoot;
    bool succeeds;
    int builds;    // chain buildings asked of the system
    int requests;  // requests that reached the server
  } cases[] = {
      {"the system fetches the missing root", "MISSINGROOT", "missingroot", true, true, 1, 1},
      {"the system knows no such root: no second try", "MISSINGROOT", "missingroot", false, false, 1, 0},
      {"a root nobody trusts stays untrusted", "UNTRUSTED", "untrusted", true, false, 1, 0},
      {"a certificate for another host never asks", "WRONGHOST", "wronghost", true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a new fetcher. Forget runs before the download, so the root is absent at the
    // start, and the destructor removes it again afterwards.
    RootFetcher fetcher(c.systemKnowsTheRoot);
    fetcher.Forget();
    HttpClient downloader;
    // The lambda holds fetcher by reference. fetcher is declared first, so it outlives downloader.
    downloader.SetChainBuilder([&fetcher](const std::vector<std::string>& chain) { fetcher(chain); });
    const std::string hits = "/__hits?listener=" + std::string(c.serverName) + "&path=" + path;
    // The server's count adds up over the whole run, so only the difference belongs to this row.
    const int hitsBefore = std::stoi(ServerText(hits));
    const std::wstring file = folder + L"\\root.bin";
    // Progress target and callback may both be nullptr.
    EXPECT_EQ(downloader.DownloadFile(nullptr, ServerUrl(c.listener, path).c_str(), "", file, nullptr), c.succeeds);
    EXPECT_EQ(fetcher.builds, c.builds);
    EXPECT_EQ(std::stoi(ServerText(hits)) - hitsBefore, c.requests);
  }
}

TEST_F(HttpClientTest, DownloadCreatesMissingParentFolders) {
  const std::string content = RandomBytes(10000);
  const std::string url = ServerUrl("TRUSTED", ServeFile("nested.bin", content));
  // The path mixes '\\' and '/'; the missing folders one, two and three must all be created.
  const std::wstring file = folder + L"\\one\\two/three\\package.zip";
  HttpClient client;
  EXPECT_TRUE(client.DownloadFile(nullptr, url.c_str(), "", file, nullptr));
  EXPECT_TRUE(ReadWholeFile(file) == content);
}

TEST_F(HttpClientTest, StalledDownloadIsEnded) {
  const std::string path = ServeFile("stall.bin", RandomBytes(64 * 1024));
  // The process id and tick count make the stall ids unique, so records from earlier runs do not
  // match.
  const std::string run = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
  // The silent listener gives the handshake row a stall that leaves no record on the server.
  SilentListener silent;
  struct Case {
    const char* what;
    std::string url;
    std::string stallId;  // empty: no server-side record
  } cases[] = {
      {"nothing after the headers", ServerUrl("TRUSTED", path + "?stall=120&id=headers-" + run), "headers-" + run},
      {"nothing after the first bytes", ServerUrl("TRUSTED", path + "?stall=120&after=20000&id=body-" + run),
       "body-" + run},
      {"TLS handshake never answered", "https://127.0.0.1:" + std::to_string(silent.port()) + "/x", ""},
  };
  HttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring file = folder + L"\\stalled.bin";
    // kQuickStallLimits end each stall after about 2 s instead of the product's longer limits.
    EXPECT_FALSE(client.DownloadFile(nullptr, c.url.c_str(), "", file, nullptr, kQuickStallLimits));
    EXPECT_FALSE(FileExists(file));
    // The server held the response for 120 s: the client gave up first.
    if (!c.stallId.empty()) {
      // "client" means the client hung up before the server's 120 s ran out.
      EXPECT_EQ(StallOutcome(c.stallId), "client");
    }
  }
}

TEST_F(HttpClientTest, SlowButSteadyDownloadCompletes) {
  // 1 KB every 250 ms: 4 KB/s for 6 s, three times the stall window and four
  // times the lowest speed allowed.
  const std::string content = RandomBytes(24 * 1024);
  // 24 chunks of 1 KB, one every 0.25 s, take 6 s, and each 2 s window sees about 8 KB.
  const std::string url = ServerUrl("TRUSTED", ServeFile("trickle.bin", content) + "?trickle=1024&interval=250");
  const std::wstring file = folder + L"\\trickle.bin";
  HttpClient client;
  ProgressLog log;
  EXPECT_TRUE(client.DownloadFile(&log, url.c_str(), "", file, &RecordProgress, kQuickStallLimits));
  EXPECT_TRUE(ReadWholeFile(file) == content);
}

}  // namespace
