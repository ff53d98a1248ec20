// The install session's way back to the window: updates computed on the
// job's thread arrive on the UI thread in posting order, and none arrives
// once the window is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "base/FrameworkThread.h"
#include "base/ThreadManager.h"
#include "base/WeakPtr.h"
#include "window/FlowReport.h"
#include "window/InstallSession.h"

namespace {

// The UI thread of the test: a UI loop registered under the UI identifier.
class UiThread : public nbase::FrameworkThread {
 public:
  UiThread() : nbase::FrameworkThread("session test ui") { Start(nbase::MessageLoop::Kind::kUi); }
  ~UiThread() override {
    Stop();
    Join();
  }

  // Runs `f` on the UI thread and waits for it.
  template <typename F>
  void RunAndWait(F f) {
    std::promise<void> done;
    nbase::PostTask(nbase::kThreadUi, [&] {
      f();
      done.set_value();
    });
    done.get_future().wait();
  }

 protected:
  void Init() override { nbase::ThreadManager::RegisterThread(nbase::kThreadUi); }
  void Cleanup() override { nbase::ThreadManager::UnregisterThread(); }
};

// Records what the session asks of the window, with the thread it ran on.
class RecordingView : public InstallView {
 public:
  struct Call {
    std::string what;
    double value;
    std::wstring text;
    DWORD thread;
  };
  explicit RecordingView(std::vector<Call>* calls) : calls_(calls) {}
  nbase::WeakPtr<RecordingView> GetWeakPtr() const { return weakFactory_.GetWeakPtr(); }
  // Asked when the finished page shows, for the flag a close then reads.
  std::function<bool()> installFinished;
  void ShowProgress(double value, const std::wstring& text) override {
    calls_->push_back({"progress", value, text, GetCurrentThreadId()});
  }
  void ShowFinishedPage() override {
    const bool finished = installFinished && installFinished();
    calls_->push_back({finished ? "finished page" : "finished page, not finished", 0, L"", GetCurrentThreadId()});
  }
  void ShowInstallFailed(InstallOutcome outcome) override {
    calls_->push_back({std::string("failed: ") + InstallOutcomeName(outcome), 0, L"", GetCurrentThreadId()});
  }

 private:
  std::vector<Call>* calls_;
  nbase::WeakPtrFactory<RecordingView> weakFactory_{this};
};

class InstallSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_ = std::make_unique<UiThread>();
    ui_->RunAndWait([this] {
      uiThreadId_ = GetCurrentThreadId();
      view_ = std::make_unique<RecordingView>(&calls_);
    });
    InstallContext context;
    context.installDir = L"C:\\nowhere\\Corvalen\\";
    flowEvents_ = std::make_shared<FlowEventQueue>([this](const FlowEvent& event) {
      WaitForSingleObject(serverAnswers_, INFINITE);
      std::lock_guard<std::mutex> lock(sentMutex_);
      sent_.push_back(event.node);
    });
    session_ = std::make_unique<InstallSession>(context, view_->GetWeakPtr(), flowEvents_);
    view_->installFinished = [this] { return session_->installFinished(); };
  }
  void TearDown() override {
    SetEvent(serverAnswers_);
    flowEvents_->WaitUntilSent(FlowEventQueue::kNoLimit);
    ui_->RunAndWait([this] { view_.reset(); });
    ui_.reset();
    CloseHandle(serverAnswers_);
  }
  std::vector<std::string> Sent() {
    std::lock_guard<std::mutex> lock(sentMutex_);
    return sent_;
  }
  // Waits until every task posted so far has run.
  void Drain() {
    ui_->RunAndWait([] {});
  }

  std::unique_ptr<UiThread> ui_;
  DWORD uiThreadId_ = 0;
  std::vector<RecordingView::Call> calls_;
  std::unique_ptr<RecordingView> view_;
  std::unique_ptr<InstallSession> session_;
  // The statistics server of the test: it answers once this is set.
  HANDLE serverAnswers_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  std::mutex sentMutex_;
  std::vector<std::string> sent_;
  std::shared_ptr<FlowEventQueue> flowEvents_;
};

TEST_F(InstallSessionTest, UpdatesArriveOnTheUiThreadInOrder) {
  const int64_t total = 100LL * 1024 * 1024;
  EXPECT_TRUE(session_->OnDownloadProgress(total, 0, 0));  // nothing received: no update
  EXPECT_TRUE(session_->OnDownloadProgress(0, 10, 0));     // size not known: no update
  Drain();
  EXPECT_TRUE(calls_.empty());
  // Each report waits for the one before to be shown: every state arrives.
  EXPECT_TRUE(session_->OnDownloadProgress(total, 1, 0));
  Drain();
  EXPECT_TRUE(session_->OnDownloadProgress(total, total / 2, 0));
  Drain();
  session_->ReportInstallProgress(96);
  Drain();
  session_->ReportInstallProgress(100);
  session_->OnInstallFinished();
  Drain();

  ASSERT_EQ(calls_.size(), 5u);
  EXPECT_EQ(calls_[0].value, 2.0);
  EXPECT_EQ(calls_[0].text, L"正在安装，请不要关闭：2%");
  EXPECT_EQ(calls_[1].value, 25.0);
  EXPECT_EQ(calls_[1].text, L"正在安装，请不要关闭：25%");
  EXPECT_EQ(calls_[2].text, L"正在安装，请不要关闭：96%");
  EXPECT_EQ(calls_[3].text, L"正在安装，请不要关闭：");
  EXPECT_EQ(calls_[4].what, "finished page") << "the flag is set before the page shows";
  for (const auto& call : calls_) EXPECT_EQ(call.thread, uiThreadId_);
}

TEST_F(InstallSessionTest, ReportsCoalesceWhileTheUiThreadIsBusy) {
  // The UI thread is held up (a drag, a redraw) while a download reports
  // thousands of times: it then gets one update, the newest, and the
  // finished page after it.
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  nbase::PostTask(nbase::kThreadUi, [release] { WaitForSingleObject(release, INFINITE); });
  const int64_t total = 10'000;
  for (int64_t received = 1; received <= total; ++received) session_->OnDownloadProgress(total, received, 0);
  for (int percent = 50; percent <= 94; ++percent) {
    session_->ReportInstallProgress(percent);
    session_->ReportInstallProgress(percent);
  }
  session_->OnInstallFinished();
  SetEvent(release);
  Drain();
  CloseHandle(release);

  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0].what, "progress");
  EXPECT_EQ(calls_[0].value, 94.0);
  EXPECT_EQ(calls_[0].text, L"正在安装，请不要关闭：94%");
  EXPECT_EQ(calls_[1].what, "finished page");
}

TEST_F(InstallSessionTest, OnlyVisibleChangesArePosted) {
  // A state that looks like the one shown posts nothing: the same percent
  // again, or a download value less than a tenth of a percent on.
  const int64_t total = 1'000'000;
  session_->ReportInstallProgress(60);
  Drain();
  session_->ReportInstallProgress(60);
  Drain();
  session_->OnDownloadProgress(total, 500'000, 0);  // 25.0
  Drain();
  session_->OnDownloadProgress(total, 500'100, 0);  // 25.005: same look
  Drain();
  session_->OnDownloadProgress(total, 502'000, 0);  // 25.1
  Drain();
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[0].value, 60.0);
  EXPECT_EQ(calls_[1].value, 25.0);
  EXPECT_EQ(calls_[2].value, 25.1);
}

TEST_F(InstallSessionTest, NothingReachesAWindowThatIsGone) {
  session_->ReportInstallProgress(60);
  Drain();
  // The window goes (on the UI thread, as windows do) while an update is
  // queued behind it, and more are posted afterwards.
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  nbase::PostTask(nbase::kThreadUi, [release] { WaitForSingleObject(release, INFINITE); });
  std::promise<void> gone;
  nbase::PostTask(nbase::kThreadUi, [this, &gone] {
    view_.reset();
    gone.set_value();
  });
  session_->ReportInstallProgress(70);
  SetEvent(release);
  gone.get_future().wait();
  session_->ReportInstallProgress(80);
  session_->OnInstallFinished();
  Drain();
  CloseHandle(release);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].text, L"正在安装，请不要关闭：60%");
}

TEST_F(InstallSessionTest, StopAbortsTheDownloadAndIsSeenByTheJob) {
  EXPECT_FALSE(session_->StopRequested());
  EXPECT_FALSE(session_->installFinished());
  session_->RequestStop();
  EXPECT_TRUE(session_->StopRequested());
  EXPECT_FALSE(session_->OnDownloadProgress(1000, 10, 0));
  session_->OnInstallFinished();
  EXPECT_TRUE(session_->installFinished());
}

TEST_F(InstallSessionTest, JobEventsFollowTheWindowsAndEndWithTheirRequest) {
  // The window's "install" is still waiting for a server that does not
  // answer when the job reports: the job's event goes after it, and the job
  // goes on only once its own request has ended.
  ResetEvent(serverAnswers_);
  PostFlowEvent(*flowEvents_, session_->context(), "install", "inst");
  std::promise<void> reported;
  std::thread job([&] {
    session_->ReportFlowEvent("succeed", "install");
    reported.set_value();
  });
  auto done = reported.get_future();
  EXPECT_EQ(done.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  EXPECT_TRUE(Sent().empty());
  SetEvent(serverAnswers_);
  done.wait();
  job.join();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"install", "succeed"}));
}

}  // namespace
