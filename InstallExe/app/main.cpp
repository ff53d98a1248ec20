// Program entry: DLL search hardening, the single-instance guard, and the UI
// thread's loop.
#include <windows.h>

#include "app/MainThread.h"
#include "base/ScopedHandle.h"
#include "base/StartupTrace.h"
#include "product/ProductConstants.h"
#include "system/SystemLibrary.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  nbase::TraceStartupStep("entry");
  // Before anything can load a DLL.
  HardenDllSearch();

  nbase::ScopedHandle mutex(CreateMutexW(nullptr, TRUE, kMutexName));
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // Another instance is running: leave silently, without showing or
    // reporting anything.
    return 0;
  }
  // Without a mutex at all (creation failed) the program runs unguarded.

  {
    MainThread mainThread;
    mainThread.Run();
  }

  if (mutex) ReleaseMutex(mutex.get());
  return 0;
}
