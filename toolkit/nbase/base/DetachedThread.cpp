#include "base/DetachedThread.h"

#include <windows.h>

#include <process.h>

#include <memory>
#include <utility>

namespace nbase {

namespace {

unsigned __stdcall RunWork(void* param) {
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(param));
  (*work)();
  return 0;
}

}  // namespace

bool StartDetachedThread(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  // _beginthreadex: the C runtime sets up its per-thread data for threads it
  // starts. The handle is closed at once; the thread runs on without it.
  const uintptr_t thread = _beginthreadex(nullptr, 0, &RunWork, owned.get(), 0, nullptr);
  if (thread == 0) return false;
  owned.release();  // the thread owns it now
  CloseHandle(reinterpret_cast<HANDLE>(thread));
  return true;
}

}  // namespace nbase
