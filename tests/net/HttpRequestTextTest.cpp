// The text rules of a GET: which address is requested, and the header lines.
#include <gtest/gtest.h>

#include "net/HttpRequestText.h"

namespace {

TEST(HttpRequestTextTest, SchemeIsAddedOnlyWhenNeitherHttpNorHttpsAppears) {
  struct Case {
    const char* url;
    const char* expected;
  } cases[] = {
      {"example.com/a", "https://example.com/a"},
      {"127.0.0.1:8080/x?y=1", "https://127.0.0.1:8080/x?y=1"},
      {"http://example.com/a", "http://example.com/a"},
      {"https://example.com/a", "https://example.com/a"},
      // A scheme named only inside the query still counts.
      {"example.com/go?to=http://other/", "example.com/go?to=http://other/"},
      {"example.com/go?to=https://other/", "example.com/go?to=https://other/"},
      // Other schemes are no exception.
      {"ftp://example.com/a", "https://ftp://example.com/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(EffectiveUrl(c.url), c.expected);
  }
}

TEST(HttpRequestTextTest, HostPartComesFromTheTrimmedUrl) {
  struct Case {
    const char* url;
    const char* host;  // nullptr: no host part
  } cases[] = {
      {"https://stats.example.com/api/count/flow?data={}", "stats.example.com"},
      {"https://127.0.0.1:47443/dl/a.zip", "127.0.0.1:47443"},
      {"http://example.com", "example.com"},
      {"http://example.com   ", "example.com"},
      {"   https://example.com:8443/x", "example.com:8443"},
      {"https://example.com/go?to=http://other/x", "example.com"},
      {"https:///path", ""},
      {"example.com/a", nullptr},
      {"", nullptr},
      {"     ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.url + "'");
    // An empty value and no value are different results, so the test checks has_value before it
    // compares.
    std::optional<std::string> host = HostPartOf(c.url);
    if (c.host) {
      ASSERT_TRUE(host.has_value());
      EXPECT_EQ(*host, c.host);
    } else {
      EXPECT_FALSE(host.has_value());
    }
  }
}

// The Host line appears only when HostPartOf finds a host. It sits after User-Agent and before
// Connection; libcurl later moves it up to follow the request line.
TEST(HttpRequestTextTest, HeaderLinesInSendingOrder) {
  const std::string userAgent =
      "User-Agent: Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/70.0.3538.25 Safari/537.36 Core/1.70.3878.400 QQBrowser/10.8.4518.400";
  // The leading spaces are trimmed before the host is taken, so the port stays part of the Host
  // line.
  EXPECT_EQ(RequestHeaderLines("  https://example.com:8443/a/b"),
            (std::vector<std::string>{"Accept: */*", "Accept-Language: zh-CN", userAgent, "Host: example.com:8443",
                                      "Connection: Keep-Alive"}));
  EXPECT_EQ(RequestHeaderLines("example.com/a"),
            (std::vector<std::string>{"Accept: */*", "Accept-Language: zh-CN", userAgent, "Connection: Keep-Alive"}));
}

}  // namespace
