// The Windows UI loop: a GetMessage loop that also runs posted tasks. Tasks
// are delivered through a hidden message-only window, so they also run inside
// modal loops (dialogs, message boxes) that pump the thread's messages. The
// loop ends when WM_QUIT arrives (PostQuitMessage) or when a posted quit is
// reached.
#pragma once

#include <windows.h>

#include <atomic>

#include "base/MessageLoop.h"

namespace nbase {

class UiMessageLoop final : public MessageLoop {
 public:
  // Class name of the loop's message-only window; tools find a running
  // program's UI thread by it.
  static constexpr wchar_t kWindowClass[] = L"nbase.UiMessageLoop";

  UiMessageLoop() : MessageLoop(Kind::kUi) {}
  ~UiMessageLoop() override;

 private:
  void DoRun() override;
  void ScheduleWork() override;
  void OnQuitReached() override;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void HandleWork();
  void RearmTimer();

  std::atomic<HWND> window_{nullptr};
  std::atomic<bool> wakePending_{false};
};

}  // namespace nbase
