// The thread model: both loop kinds, the registry, ordering, delays, quits.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/FrameworkThread.h"
#include "base/MessageLoop.h"
#include "base/ThreadManager.h"

namespace {

using nbase::MessageLoop;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kTestThreadId = 7;

// A framework thread that registers itself under an identifier.
class RegisteredThread : public nbase::FrameworkThread {
 public:
  explicit RegisteredThread(int id) : nbase::FrameworkThread("test thread"), id_(id) {}
  ~RegisteredThread() override {
    Stop();
    Join();
  }
  DWORD osThreadId = 0;

 protected:
  void Init() override {
    osThreadId = GetCurrentThreadId();
    nbase::ThreadManager::RegisterThread(id_);
  }
  void Cleanup() override { nbase::ThreadManager::UnregisterThread(); }

 private:
  int id_;
};

// Runs a UI loop (registered as the UI thread) on its own thread, so tests
// can post to it and wait for results from the test thread.
class UiThread : public nbase::FrameworkThread {
 public:
  UiThread() : nbase::FrameworkThread("ui test thread") {
    runner_ = std::thread([this] { RunOnCurrentThread(MessageLoop::Kind::kUi); });
    started_.get_future().wait();
  }
  ~UiThread() override {
    nbase::ThreadManager::PostTask(nbase::kThreadUi, [] { PostQuitMessage(0); });
    runner_.join();
  }
  DWORD osThreadId = 0;

 protected:
  void Init() override {
    osThreadId = GetCurrentThreadId();
    nbase::ThreadManager::RegisterThread(nbase::kThreadUi);
    started_.set_value();
  }
  void Cleanup() override { nbase::ThreadManager::UnregisterThread(); }

 private:
  std::promise<void> started_;
  std::thread runner_;
};

// Waits (bounded) until `done` holds; the loops under test run on other threads.
template <typename F>
bool WaitFor(F done, milliseconds limit = milliseconds(10000)) {
  auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

TEST(ThreadModelTest, TasksRunInPostingOrderOnTheRegisteredThread) {
  for (auto kind : {MessageLoop::Kind::kTaskOnly, MessageLoop::Kind::kUi}) {
    SCOPED_TRACE(kind == MessageLoop::Kind::kUi ? "ui loop" : "task-only loop");
    std::unique_ptr<UiThread> ui;
    std::unique_ptr<RegisteredThread> worker;
    DWORD expectedThread = 0;
    int id = kTestThreadId;
    if (kind == MessageLoop::Kind::kUi) {
      ui = std::make_unique<UiThread>();
      expectedThread = ui->osThreadId;
      id = nbase::kThreadUi;
    } else {
      worker = std::make_unique<RegisteredThread>(kTestThreadId);
      ASSERT_TRUE(worker->Start());
      expectedThread = worker->osThreadId;
    }

    // Two posting threads: each one's tasks must keep their order.
    std::mutex m;
    std::vector<int> seen;
    std::atomic<int> wrongThread{0};
    constexpr int kPerPoster = 500;
    auto poster = [&](int base) {
      for (int i = 0; i < kPerPoster; ++i) {
        ASSERT_TRUE(nbase::PostTask(id, [&, v = base + i] {
          if (GetCurrentThreadId() != expectedThread) ++wrongThread;
          std::lock_guard<std::mutex> lock(m);
          seen.push_back(v);
        }));
      }
    };
    std::thread a(poster, 0), b(poster, 10000);
    a.join();
    b.join();
    ASSERT_TRUE(WaitFor([&] {
      std::lock_guard<std::mutex> lock(m);
      return seen.size() == 2 * kPerPoster;
    }));
    EXPECT_EQ(wrongThread.load(), 0);
    int lastA = -1, lastB = 9999;
    for (int v : seen) {
      if (v < 10000) {
        EXPECT_GT(v, lastA);
        lastA = v;
      } else {
        EXPECT_GT(v, lastB);
        lastB = v;
      }
    }
  }
}

TEST(ThreadModelTest, PostingFromTheLoopThreadNeverRunsSynchronously) {
  RegisteredThread worker(kTestThreadId);
  ASSERT_TRUE(worker.Start());
  std::promise<std::pair<bool, bool>> result;
  nbase::PostTask(kTestThreadId, [&] {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    bool posted = nbase::PostTask(kTestThreadId, [ran] { *ran = true; });
    bool ranDuringPost = *ran;
    nbase::PostTask(kTestThreadId, [&result, posted, ranDuringPost, ran] {
      result.set_value({posted && ranDuringPost == false, ran->load()});
    });
  });
  auto [postedNotRun, ranLater] = result.get_future().get();
  EXPECT_TRUE(postedNotRun);
  EXPECT_TRUE(ranLater);
}

TEST(ThreadModelTest, DelayedTasksRunAfterTheirDelayInDueOrder) {
  UiThread ui;
  struct Run {
    int tag;
    Clock::duration after;
  };
  std::mutex m;
  std::vector<Run> runs;
  const auto posted = Clock::now();
  auto record = [&](int tag) {
    return [&, tag] {
      std::lock_guard<std::mutex> lock(m);
      runs.push_back({tag, Clock::now() - posted});
    };
  };
  ASSERT_TRUE(nbase::PostDelayedTask(record(300), 300));
  ASSERT_TRUE(nbase::PostDelayedTask(record(100), 100));
  ASSERT_TRUE(nbase::PostDelayedTask(record(200), 200));
  ASSERT_TRUE(nbase::PostTask(nbase::kThreadUi, record(0)));
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> lock(m);
    return runs.size() == 4;
  }));
  ASSERT_EQ(runs[0].tag, 0);
  for (size_t i = 1; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].tag, static_cast<int>(i) * 100);
    EXPECT_GE(runs[i].after, milliseconds(runs[i].tag)) << "task " << runs[i].tag << " ran early";
  }
}

TEST(ThreadModelTest, DelayedTasksOnTheTaskOnlyLoop) {
  RegisteredThread worker(kTestThreadId);
  ASSERT_TRUE(worker.Start());
  std::promise<Clock::duration> ran;
  const auto posted = Clock::now();
  ASSERT_TRUE(nbase::ThreadManager::PostDelayedTask(kTestThreadId, [&] { ran.set_value(Clock::now() - posted); },
                                                    milliseconds(150)));
  EXPECT_GE(ran.get_future().get(), milliseconds(150));
}

class Window : public nbase::SupportWeakCallback {
 public:
  explicit Window(std::atomic<int>* hits) : hits_(hits) {}
  void Touch() { ++*hits_; }

 private:
  std::atomic<int>* hits_;
};

TEST(ThreadModelTest, AWeakTaskOfADestroyedObjectDoesNothing) {
  UiThread ui;
  std::atomic<int> hits{0};
  auto* window = new Window(&hits);
  std::promise<void> done;
  // Object alive: the task runs. Then it is destroyed on the UI thread before
  // the second weak task gets there.
  nbase::PostTask(nbase::kThreadUi, window->ToWeakCallback([window] { window->Touch(); }));
  nbase::PostTask(nbase::kThreadUi, [window] { delete window; });
  nbase::PostTask(nbase::kThreadUi, window->ToWeakCallback([window] { window->Touch(); }));
  nbase::PostTask(nbase::kThreadUi, [&] { done.set_value(); });
  done.get_future().wait();
  EXPECT_EQ(hits.load(), 1);
}

TEST(ThreadModelTest, PostTaskToAnUnregisteredIdentifierReturnsFalse) {
  bool ran = false;
  EXPECT_FALSE(nbase::PostTask(42, [&] { ran = true; }));
  {
    RegisteredThread worker(kTestThreadId);
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(nbase::PostTask(kTestThreadId, [] {}));
  }
  // The thread has ended and unregistered.
  EXPECT_FALSE(nbase::PostTask(kTestThreadId, [&] { ran = true; }));
  EXPECT_FALSE(nbase::PostDelayedTask([&] { ran = true; }, 1));  // no UI thread here
  EXPECT_FALSE(ran);
}

TEST(ThreadModelTest, RegistrationIsOneThreadPerIdentifier) {
  RegisteredThread first(kTestThreadId);
  ASSERT_TRUE(first.Start());
  std::thread other([] {
    // No loop yet: nothing to register.
    EXPECT_FALSE(nbase::ThreadManager::RegisterThread(kTestThreadId + 1));
    auto loop = MessageLoop::Create(MessageLoop::Kind::kTaskOnly);
    EXPECT_FALSE(nbase::ThreadManager::RegisterThread(kTestThreadId));  // taken
    EXPECT_TRUE(nbase::ThreadManager::RegisterThread(kTestThreadId + 1));
    EXPECT_FALSE(nbase::ThreadManager::RegisterThread(kTestThreadId + 2));  // one per thread
    EXPECT_EQ(nbase::ThreadManager::CurrentThreadId(), kTestThreadId + 1);
    nbase::ThreadManager::UnregisterThread();
  });
  other.join();
  EXPECT_EQ(nbase::ThreadManager::CurrentThreadId(), -1);
}

TEST(ThreadModelTest, StopLetsTheRunningTaskFinishAndDropsLaterTasks) {
  auto worker = std::make_unique<RegisteredThread>(kTestThreadId);
  ASSERT_TRUE(worker->Start());
  std::atomic<bool> longTaskFinished{false}, queuedBeforeStopRan{false}, postedAfterStopRan{false};
  std::promise<void> longTaskStarted;
  nbase::PostTask(kTestThreadId, [&] {
    longTaskStarted.set_value();
    std::this_thread::sleep_for(milliseconds(300));
    longTaskFinished = true;
  });
  nbase::PostTask(kTestThreadId, [&] { queuedBeforeStopRan = true; });
  longTaskStarted.get_future().wait();
  worker->Stop();
  nbase::PostTask(kTestThreadId, [&] { postedAfterStopRan = true; });
  worker->Join();
  EXPECT_TRUE(longTaskFinished);
  EXPECT_TRUE(queuedBeforeStopRan);
  EXPECT_FALSE(postedAfterStopRan);
  EXPECT_FALSE(worker->IsRunning());
}

TEST(ThreadModelTest, TasksPostedToTheUiLoopAfterItEndedNeverRun) {
  auto ui = std::make_unique<UiThread>();
  std::atomic<bool> ran{false};
  ui.reset();  // loop ended, thread unregistered
  EXPECT_FALSE(nbase::PostTask(nbase::kThreadUi, [&] { ran = true; }));
  EXPECT_FALSE(ran);

  // Posted directly to a loop that has ended.
  auto loop = MessageLoop::Create(MessageLoop::Kind::kTaskOnly);
  loop->PostQuit();
  loop->Run();
  EXPECT_FALSE(loop->PostTask([&] { ran = true; }));
  EXPECT_FALSE(ran);
}

// What a PostsWhenDestroyed saw when it went.
struct DestructionRecord {
  nbase::Thread* thread = nullptr;
  bool destroyed = false;
  bool postedAgain = true;
};

// Held by a task; when the last copy of the task goes, it posts again to the
// same thread through the registry and through the thread, each of which
// takes the lock that guards the thread's loop.
class PostsWhenDestroyed {
 public:
  explicit PostsWhenDestroyed(DestructionRecord* record) : record_(record) {}
  ~PostsWhenDestroyed() {
    record_->postedAgain = nbase::ThreadManager::PostTask(kTestThreadId, [] {}) ||
                           nbase::ThreadManager::PostDelayedTask(kTestThreadId, [] {}, milliseconds(1)) ||
                           record_->thread->PostTask([] {});
    record_->destroyed = true;
  }

 private:
  DestructionRecord* record_;
};

// A thread whose loop has ended but which has not unregistered yet, as during
// its Cleanup: posts to it are refused there.
class EndedButRegisteredThread : public nbase::FrameworkThread {
 public:
  EndedButRegisteredThread() : nbase::FrameworkThread("ending thread") {}
  ~EndedButRegisteredThread() override {
    mayUnregister_.set_value();
    Join();
  }
  // Stops the loop and returns once it has ended.
  void EndLoop() {
    Stop();
    loopEnded_.get_future().wait();
  }

 protected:
  void Init() override { nbase::ThreadManager::RegisterThread(kTestThreadId); }
  void Cleanup() override {
    loopEnded_.set_value();
    mayUnregister_.get_future().wait();
    nbase::ThreadManager::UnregisterThread();
  }

 private:
  std::promise<void> loopEnded_;
  std::promise<void> mayUnregister_;
};

TEST(ThreadModelTest, ARefusedTaskIsDestroyedOutsideTheRegistryLock) {
  EndedButRegisteredThread ending;
  ASSERT_TRUE(ending.Start());
  ending.EndLoop();
  // Each way of posting to the ended thread refuses a task whose destructor
  // posts again: destroying it under the lock would deadlock.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    DestructionRecord record;
    record.thread = &ending;
    auto poster = std::make_shared<PostsWhenDestroyed>(&record);
    nbase::Closure task = [poster] {};
    poster.reset();
    bool posted = true;
    if (way == 0) posted = nbase::ThreadManager::PostTask(kTestThreadId, std::move(task));
    if (way == 1) posted = nbase::ThreadManager::PostDelayedTask(kTestThreadId, std::move(task), milliseconds(1));
    if (way == 2) posted = ending.PostTask(std::move(task));
    EXPECT_FALSE(posted);
    EXPECT_TRUE(record.destroyed) << "the refused task is destroyed on the posting thread";
    EXPECT_FALSE(record.postedAgain);
  }
}

}  // namespace
