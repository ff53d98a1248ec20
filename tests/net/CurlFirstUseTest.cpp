// Two threads make the process's first transfers at the same moment: the
// library's global set-up must happen once, before either creates a handle.
// A program of its own, so nothing has touched libcurl before.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "NetTestSupport.h"
#include "net/HttpClient.h"

namespace {

TEST(CurlFirstUseTest, ConcurrentFirstTransfersBothSucceed) {
  if (!HaveTestServer()) GTEST_SKIP() << "no test server";
  const std::string url = ServerUrl("TRUSTED", "/hello");
  std::atomic<int> ready{0};
  int status[2] = {0, 0};
  std::string body[2];
  auto first = [&](int i) {
    ready.fetch_add(1);
    while (ready.load() < 2) std::this_thread::yield();
    HttpClient client;
    if (client.InitLibCurl()) status[i] = client.HttpGet(url, body[i], std::wstring());
  };
  std::thread a(first, 0);
  std::thread b(first, 1);
  a.join();
  b.join();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(status[i], 200);
    EXPECT_EQ(body[i], "hello from the test server\n");
  }
}

}  // namespace
