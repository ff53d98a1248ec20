// Marks of the program's start-up steps, for finding where the time before
// the first frame goes. Built in only with -DLUMIVANE_STARTUP_TRACE=ON; then
// each mark writes "startup <ms since the process was created> <step>" with
// OutputDebugStringA (under Wine: WINEDEBUG=+debugstr shows them). Otherwise
// a mark costs nothing.
#pragma once

namespace nbase {

#if defined(LUMIVANE_STARTUP_TRACE)
void TraceStartupStep(const char* step);
#else
inline void TraceStartupStep(const char*) {}
#endif

}  // namespace nbase
