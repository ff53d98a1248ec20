#include "app/MainThread.h"

#include <windows.h>

#include <cwchar>

#include "base/StartupTrace.h"
#include "base/ThreadManager.h"
#include "product/ProductConstants.h"
#include "ui/resources/GlobalManager.h"
#include "window/ExePageWnd.h"

namespace {

// How long the end of the process waits for statistics events still queued
// (the quit's "iclose"): a server that does not answer must not keep a
// process alive that the user has already closed.
constexpr DWORD kFlowEventGraceMs = 1000;

// The skin archive resource.
constexpr UINT kSkinResourceId = 135;
constexpr DWORD kInstallerWindowStyle = 0x00CE0000;  // WS_OVERLAPPEDWINDOW without WS_MAXIMIZEBOX

}  // namespace

MainThread::MainThread() : nbase::FrameworkThread("MainThread") {}

MainThread::~MainThread() = default;

void MainThread::Init() {
  nbase::TraceStartupStep("UI thread");
  nbase::ThreadManager::RegisterThread(nbase::kThreadUi);
  // libcurl's global state (and OpenSSL's) is set up by the first transfer,
  // on the thread that makes it, after the window is showing: the first
  // frame does not wait for the TLS library.
  StartMiscThread();
  nbase::TraceStartupStep("misc thread started");
  // Without the archive every skin file is read from disk under the theme
  // folder instead; the window reports a layout it cannot read.
  ui::GlobalManager::OpenResZip(nullptr, kSkinResourceId, L"ZIP");
  ui::GlobalManager::Startup(L"", L"themes\\default", L"lang\\zh_CN");
  nbase::TraceStartupStep("toolkit started");
  gdiplus_ = std::make_unique<ui::GdiplusSession>();
  nbase::TraceStartupStep("GDI+ started");
  // The common controls (only the tooltip, shown on hover) load when the
  // first tooltip shows.
  OpenInstallerWindow();
}

void MainThread::StartMiscThread() {
  miscThread_ = std::make_unique<MiscThread>();
  // Start waits until the thread has registered identifier 1, so tasks can be
  // posted to it as soon as this returns. When the thread cannot be created,
  // posting to identifier 1 fails and no install job ever starts.
  miscThread_->Start(nbase::MessageLoop::Kind::kTaskOnly);
}

void MainThread::OpenInstallerWindow() {
  wchar_t title[128];
  std::swprintf(title, sizeof(title) / sizeof(title[0]), L"%ls -安装程序", kProductName.wide);
  // The window owns itself from here on; the toolkit deletes it after its
  // native window is gone.
  auto* window = new ExePageWnd(flowEvents_);
  if (!window->Create(nullptr, title, kInstallerWindowStyle, 0, true)) return;
  window->CenterWindow();
  window->ShowWindow(true, true);
}

void MainThread::Cleanup() {
  ui::GlobalManager::CloseResZip();
  ui::GlobalManager::Shutdown();
  gdiplus_.reset();
  StopMiscThread();
  flowEvents_->WaitUntilSent(kFlowEventGraceMs);
  nbase::ThreadManager::UnregisterThread();
}

void MainThread::StopMiscThread() {
  if (!miscThread_) return;
  if (miscThread_->IsRunning()) {
    // The quit queues behind whatever the thread is running: an install job
    // in progress finishes before the process can exit.
    miscThread_->Stop();
    miscThread_->Join();
  }
  miscThread_.reset();
}
