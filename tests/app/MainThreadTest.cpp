// The UI thread's start-up and shutdown order, with the window step replaced.
#include "app/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/ThreadManager.h"

namespace {

class EventLog {
 public:
  void Add(std::string e) {
    std::lock_guard<std::mutex> lock(m_);
    events_.push_back(std::move(e));
  }
  std::vector<std::string> Get() {
    std::lock_guard<std::mutex> lock(m_);
    return events_;
  }

 private:
  std::mutex m_;
  std::vector<std::string> events_;
};

// MainThread whose window step runs a test scenario instead of a window.
class ScenarioMainThread : public MainThread {
 public:
  explicit ScenarioMainThread(std::function<void()> scenario) : scenario_(std::move(scenario)) {}

 protected:
  void OpenInstallerWindow() override { scenario_(); }

 private:
  std::function<void()> scenario_;
};

TEST(MainThreadTest, MiscThreadIsRegisteredBeforeTheWindowOpensAndJoinedAtShutdown) {
  EventLog log;
  DWORD uiThread = 0;
  std::atomic<DWORD> miscThread{0};
  std::promise<void> postedLoggedPromise;
  ScenarioMainThread main([&] {
    uiThread = GetCurrentThreadId();
    log.Add(nbase::ThreadManager::CurrentThreadId() == nbase::kThreadUi ? "ui registered" : "ui not registered");
    // The misc thread must already accept tasks: no waiting here.
    // The job asks the UI thread to quit (as a confirmed close would) and
    // goes on working after the UI loop has been told to end.
    // The misc thread may take the job up before PostTask has returned here;
    // the job waits for the line below so the log has one order.
    std::shared_future<void> postedLogged = postedLoggedPromise.get_future().share();
    bool posted = nbase::PostTask(nbase::kThreadGlobalMisc, [&, postedLogged] {
      postedLogged.wait();
      miscThread = GetCurrentThreadId();
      log.Add("job started");
      std::promise<void> quitIssued;
      nbase::PostTask(nbase::kThreadUi, [&] {
        log.Add("quit");
        PostQuitMessage(0);
        quitIssued.set_value();
      });
      quitIssued.get_future().wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      log.Add("job finished");
    });
    log.Add(posted ? "job posted" : "job not posted");
    postedLoggedPromise.set_value();
  });
  main.Run();
  log.Add("run returned");

  std::vector<std::string> expected = {"ui registered", "job posted", "job started", "quit", "job finished",
                                       "run returned"};
  EXPECT_EQ(log.Get(), expected);
  EXPECT_NE(miscThread.load(), 0u);
  EXPECT_NE(miscThread.load(), uiThread);
  // Both threads have unregistered.
  EXPECT_FALSE(nbase::PostTask(nbase::kThreadUi, [] {}));
  EXPECT_FALSE(nbase::PostTask(nbase::kThreadGlobalMisc, [] {}));
}

TEST(MainThreadTest, AnIdleMiscThreadIsStoppedAndTheUiThreadUnregisters) {
  bool miscWasReachable = false;
  ScenarioMainThread main([&] {
    miscWasReachable = nbase::PostTask(nbase::kThreadGlobalMisc, [] {});
    PostQuitMessage(0);
  });
  main.Run();
  EXPECT_TRUE(miscWasReachable);
  EXPECT_FALSE(nbase::PostTask(nbase::kThreadGlobalMisc, [] {}));
  EXPECT_EQ(nbase::ThreadManager::CurrentThreadId(), -1);
}

}  // namespace
