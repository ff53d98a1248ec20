/*
 * Writes milliseconds since process creation and the step name to debugger output, skipping the
 * mark if process times are unavailable.
 */
#include "base/StartupTrace.h"

#if defined(LUMIVANE_STARTUP_TRACE)
#include <windows.h>

#include <cstdio>

namespace nbase {

void TraceStartupStep(const char* step) {
  FILETIME created, exited, kernel, user, now;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return;
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  char line[160];
  // FILETIME counts 100 ns ticks, so 25,000,000 ticks prints as 2500.0 ms.
  std::snprintf(line, sizeof(line), "startup %.1f %s\n", (ticks(now) - ticks(created)) / 10000.0, step);
  OutputDebugStringA(line);
}

}  // namespace nbase
#endif
