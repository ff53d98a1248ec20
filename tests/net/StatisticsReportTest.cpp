// The statistics report's sending, which never fails its caller, and the
// queue that sends the window's events in order.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "SampleFlowEvent.h"
#include "base/ScopedHandle.h"
#include "net/FlowEventQueue.h"
#include "net/StatisticsReport.h"

namespace {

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

// How long a wait for the queue's final state may take before it counts as a
// hang: generous, because a loaded machine under Wine can take seconds to
// start a thread; a passing run takes milliseconds.
constexpr uint32_t kHangLimitMs = 60000;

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
  EXPECT_TRUE(queue.WaitUntilSent(numbers[1], kHangLimitMs));
  EXPECT_TRUE(queue.WaitUntilSent(FlowEventQueue::kNoLimit));
  EXPECT_EQ(server.Arrived(), (std::vector<std::string>{"install@100", "succeed@200", "iclose@200"}));
  // A later post starts sending again.
  FlowEvent more = SampleEvent();
  more.node = "error";
  EXPECT_TRUE(queue.WaitUntilSent(queue.Post(more), kHangLimitMs));
  EXPECT_EQ(server.Arrived().back(), "error@200");
}

TEST(FlowEventQueueTest, TheQueueMayGoWhileARequestRuns) {
  auto server = std::make_shared<GatedServer>();
  // Set by the queue's own thread once the last event has gone out.
  nbase::ScopedHandle lastSent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(lastSent);
  {
    FlowEventQueue queue(
        [server, sent = lastSent.get()](const FlowEvent& event) {
          server->Sender()(event);
          if (event.node == "succeed") SetEvent(sent);
        },
        [] { return int64_t{7}; });
    FlowEvent event = SampleEvent();
    queue.Post(event);
    event.node = "succeed";
    queue.Post(event);
  }
  // The owner is gone; its thread still sends what was queued.
  server->Answer();
  EXPECT_EQ(WaitForSingleObject(lastSent.get(), kHangLimitMs), WAIT_OBJECT_0);
  EXPECT_EQ(server->Arrived(), (std::vector<std::string>{"install@7", "succeed@7"}));
}

}  // namespace
