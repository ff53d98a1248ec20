// The statistics report: URL composition and sign (no server needed), and
// sending, which never fails its caller.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/FlowEventQueue.h"
#include "net/StatisticsReport.h"

namespace {

const std::string kTestSalt = "TestSalt-17-chars";

FlowEvent SampleEvent() {
  FlowEvent event;
  event.appid = "zelqa";
  event.node = "install";
  event.fathernode = "inst";
  event.pos = "p1";
  event.installId = "0123456789abcdef0123456789abcdef";
  event.ver = "1.25.7.221";
  event.bdvid = "b7";
  event.time = 1700000000;
  return event;
}

// The product's template with another scheme and host in front of its path.
std::string TemplateAt(const std::string& schemeAndHost, const std::string& path = "") {
  const std::string product = kStatisticsUrlTemplate;
  const size_t pathStart = product.find('/', product.find("://") + 3);
  const size_t queryStart = product.find('?');
  if (path.empty()) return schemeAndHost + product.substr(pathStart);
  return schemeAndHost + path + product.substr(queryStart);
}

TEST(StatisticsReportTest, UrlCarriesTheNineValuesInTemplateOrder) {
  // Sign computed independently: hashlib.md5(b"zelqa" b"0123...cdef"
  // b"install" b"1700000000" b"TestSalt-17-chars").hexdigest()
  EXPECT_EQ(FlowEventUrl(SampleEvent(), TemplateAt("https://stats.example.com"), kTestSalt),
            "https://stats.example.com/api/count/flow?data={\"appid\":\"zelqa\","
            "\"mac\":\"0123456789abcdef0123456789abcdef\",\"appver\":\"1.25.7.221\",\"fathernode\":\"inst\","
            "\"node\":\"install\",\"time\":\"1700000000\",\"pos\":\"p1\","
            "\"sign\":\"3a72f28364508c8b06f3f846a5e461ab\",\"bdvid\":\"b7\"}");
}

TEST(StatisticsReportTest, FieldValuesAsSent) {
  const std::string longPos(1500, 'p');
  const std::string longBdvid(800, 'b');
  struct Case {
    const char* what;
    std::function<void(FlowEvent&)> change;
    std::string fragment;
  } cases[] = {
      {"empty bdvid", [](FlowEvent& e) { e.bdvid = ""; }, "\"bdvid\":\"empty\"}"},
      {"bdvid \"empty\"", [](FlowEvent& e) { e.bdvid = "empty"; }, "\"bdvid\":\"empty\"}"},
      {"window-opened event",
       [](FlowEvent& e) {
         e.node = "inst";
         e.fathernode = "";
       },
       "\"fathernode\":\"\",\"node\":\"inst\""},
      {"no file version", [](FlowEvent& e) { e.ver = ""; }, "\"appver\":\"\""},
      {"spaces in pos", [](FlowEvent& e) { e.pos = " a b "; }, "\"pos\":\"%20a%20b%20\""},
      {"other characters unescaped", [](FlowEvent& e) { e.pos = "a+b&c#d%41"; }, "\"pos\":\"a+b&c#d%41\""},
      {"long pos kept whole", [&](FlowEvent& e) { e.pos = longPos; }, "\"pos\":\"" + longPos + "\""},
      {"long bdvid kept whole", [&](FlowEvent& e) { e.bdvid = longBdvid; }, "\"bdvid\":\"" + longBdvid + "\"}"},
      {"time without padding", [](FlowEvent& e) { e.time = 7; }, "\"time\":\"7\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowEvent event = SampleEvent();
    c.change(event);
    const std::string url = FlowEventUrl(event, TemplateAt("https://stats.example.com"), kTestSalt);
    EXPECT_NE(url.find(c.fragment), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    EXPECT_EQ(url.rfind("https://stats.example.com/api/count/flow?data={\"appid\":\"zelqa\",", 0), 0u) << url;
  }
}

TEST(StatisticsReportTest, SignCoversAppidInstallIdNodeTimeAndSaltOnly) {
  const std::string base = FlowEventSign(SampleEvent(), kTestSalt);
  ASSERT_EQ(base, "3a72f28364508c8b06f3f846a5e461ab");
  struct Case {
    const char* what;
    std::function<void(FlowEvent&)> change;
    bool signChanges;
  } cases[] = {
      {"pos", [](FlowEvent& e) { e.pos = "other pos"; }, false},
      {"ver", [](FlowEvent& e) { e.ver = ""; }, false},
      {"bdvid", [](FlowEvent& e) { e.bdvid = ""; }, false},
      {"fathernode", [](FlowEvent& e) { e.fathernode = "install"; }, false},
      {"one second later", [](FlowEvent& e) { e.time += 1; }, true},
      {"node", [](FlowEvent& e) { e.node = "succeed"; }, true},
      {"appid", [](FlowEvent& e) { e.appid = "other"; }, true},
      {"installId", [](FlowEvent& e) { e.installId[0] = 'f'; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowEvent event = SampleEvent();
    c.change(event);
    EXPECT_EQ(FlowEventSign(event, kTestSalt) != base, c.signChanges);
  }
  EXPECT_NE(FlowEventSign(SampleEvent(), "OtherSalt-17chars"), base);
}

TEST(StatisticsReportTest, SendingReturnsWhateverTheServerDoes) {
  if (!HaveTestServer()) GTEST_SKIP() << "no test server";
  const std::string marker = "send-" + std::to_string(SecondsSince1970());
  struct Case {
    const char* what;
    std::string urlTemplate;
    bool recorded;
  } cases[] = {
      {"answered", TemplateAt("https://" + ServerHost("TRUSTED")), true},
      {"status 404", TemplateAt("https://" + ServerHost("TRUSTED"), "/status/404"), false},
      {"connection refused", TemplateAt("https://127.0.0.1:" + std::to_string(ClosedPort())), false},
      {"untrusted certificate", TemplateAt("https://" + ServerHost("UNTRUSTED")), false},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowEvent event = SampleEvent();
    event.installId = marker + "-" + std::to_string(++row);
    event.time = SecondsSince1970();
    SendFlowEvent(event, c.urlTemplate);
    const std::string records = ServerText("/__records");
    EXPECT_EQ(records.find(event.installId) != std::string::npos, c.recorded);
  }
}

// A statistics server stand-in for the queue: records what it is sent and
// answers only when allowed to.
class GatedServer {
 public:
  GatedServer() : answer_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~GatedServer() { CloseHandle(answer_); }
  FlowEventQueue::Sender Sender() {
    return [this](const FlowEvent& event) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        arrived_.push_back(event.node + "@" + std::to_string(event.time));
      }
      WaitForSingleObject(answer_, INFINITE);
    };
  }
  void Answer() { SetEvent(answer_); }
  std::vector<std::string> Arrived() {
    std::lock_guard<std::mutex> lock(mutex_);
    return arrived_;
  }

 private:
  HANDLE answer_;
  std::mutex mutex_;
  std::vector<std::string> arrived_;
};

TEST(FlowEventQueueTest, PostingNeverWaitsAndTheServerSeesThePostingOrder) {
  GatedServer server;
  std::atomic<int64_t> clock{100};
  FlowEventQueue queue(server.Sender(), [&clock] { return clock.load(); });
  const char* nodes[] = {"install", "succeed", "iclose"};
  std::vector<uint64_t> numbers;
  const DWORD started = GetTickCount();
  for (const char* node : nodes) {
    FlowEvent event = SampleEvent();
    event.node = node;
    numbers.push_back(queue.Post(event));
  }
  EXPECT_LT(GetTickCount() - started, 1000u) << "posting waited for the server";
  // The first request hangs: nothing behind it leaves, and a bounded wait
  // gives up.
  for (int i = 0; i < 1000 && server.Arrived().empty(); ++i) Sleep(10);
  EXPECT_FALSE(queue.WaitUntilSent(200));
  EXPECT_EQ(server.Arrived(), (std::vector<std::string>{"install@100"}));
  // Stamped when sent, not when posted.
  clock = 200;
  server.Answer();
  EXPECT_TRUE(queue.WaitUntilSent(numbers[1], 5000));
  EXPECT_TRUE(queue.WaitUntilSent(FlowEventQueue::kNoLimit));
  EXPECT_EQ(server.Arrived(), (std::vector<std::string>{"install@100", "succeed@200", "iclose@200"}));
  // A later post starts sending again.
  FlowEvent more = SampleEvent();
  more.node = "error";
  EXPECT_TRUE(queue.WaitUntilSent(queue.Post(more), 5000));
  EXPECT_EQ(server.Arrived().back(), "error@200");
}

TEST(FlowEventQueueTest, TheQueueMayGoWhileARequestRuns) {
  auto server = std::make_shared<GatedServer>();
  std::promise<void> last;
  {
    FlowEventQueue queue(
        [server, &last](const FlowEvent& event) {
          server->Sender()(event);
          if (event.node == "succeed") last.set_value();
        },
        [] { return int64_t{7}; });
    FlowEvent event = SampleEvent();
    queue.Post(event);
    event.node = "succeed";
    queue.Post(event);
  }
  // The owner is gone; its thread still sends what was queued.
  server->Answer();
  EXPECT_EQ(last.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(server->Arrived(), (std::vector<std::string>{"install@7", "succeed@7"}));
}

}  // namespace
