// What libcurl's trace may carry: its own messages, never query strings,
// header lines or data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/CurlTrace.h"
#include "net/HttpClient.h"

namespace {

// A function-local static, so CaptureLine, passed as a plain function pointer, can reach the list.
std::vector<std::string>& CapturedLines() {
  static std::vector<std::string> lines;
  return lines;
}

void CaptureLine(const std::string& line) { CapturedLines().push_back(line); }

TEST(CurlTraceTest, RedactKeepsMessagesAndDropsQueryStrings) {
  struct Case {
    std::string text;
    std::string line;
  } cases[] = {
      {"Connected to 127.0.0.1 (127.0.0.1) port 443 (#0)\n", "Connected to 127.0.0.1 (127.0.0.1) port 443 (#0)"},
      {"Issue another request to this URL: 'https://h/api/count/flow?data={\"mac\":\"0123\",\"pos\":\"a b\"}'\n",
       "Issue another request to this URL: 'https://h/api/count/flow?..."},
      {"?only a query\r\n", "?..."},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Per the cases, the trailing line break is dropped and everything after a '?' becomes "...".
    EXPECT_EQ(CurlTrace::Redact(c.text.data(), c.text.size()), c.line);
  }
}

TEST(CurlTraceTest, SinkSeesNoQueryHeadersOrData) {
  if (!HaveTestServer()) GTEST_SKIP() << "no test server";
  CapturedLines().clear();
  // Installed before the client's transfers and removed straight after them, before the ASSERT
  // that could end the test early.
  CurlTrace::SetSink(&CaptureLine);
  HttpClient client;
  ASSERT_TRUE(client.InitLibCurl());
  std::string result;
  // The redirect target carries a marker in its query; libcurl names that
  // target in its own message about the redirect.
  const int status =
      client.HttpGet(ServerUrl("TRUSTED", "/redirect?mark=MARK-A&to=/hello%3Fmark%3DMARK-B"), result, std::wstring());
  CurlTrace::SetSink(nullptr);
  ASSERT_EQ(status, 200);

  bool sawRedirect = false;
  ASSERT_FALSE(CapturedLines().empty());
  for (const std::string& line : CapturedLines()) {
    SCOPED_TRACE(line);
    if (line.find("Issue another request") != std::string::npos) sawRedirect = true;
    // Markers from both query strings, a header value, a header name and the response body must
    // not appear.
    for (const char* secret : {"MARK-A", "MARK-B", "QQBrowser", "Accept-Language", "hello from the test server"})
      EXPECT_EQ(line.find(secret), std::string::npos) << secret;
  }
  // Shows that redaction keeps libcurl's own lines instead of dropping them all.
  EXPECT_TRUE(sawRedirect) << "libcurl's own messages pass";
}

}  // namespace
