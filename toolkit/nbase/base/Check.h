// Debug-time checks of the toolkit's contracts (threads, lifetimes): a failed
// NBASE_DCHECK names the caller's mistake and, by default, aborts.
//
// The checks are compiled in when NBASE_DCHECK_IS_ON is 1 (the test builds
// set it for every target that uses the toolkit) and cost nothing otherwise;
// the condition is then not evaluated.
#pragma once

#ifndef NBASE_DCHECK_IS_ON
#define NBASE_DCHECK_IS_ON 0
#endif

namespace nbase {

// What a failed check does. The default prints the message with its place to
// standard error and aborts the process.
using CheckFailureHandler = void (*)(const char* file, int line, const char* message);

// For tests: makes `handler` (null for the default) what a failed check does,
// so a test can record the failure instead of dying. Returns the handler it
// replaces. May be called from any thread.
CheckFailureHandler SetCheckFailureHandlerForTesting(CheckFailureHandler handler);

// Reports a failed check through the current handler.
void CheckFailed(const char* file, int line, const char* message);

}  // namespace nbase

#if NBASE_DCHECK_IS_ON
#define NBASE_DCHECK(condition, message) \
  ((condition) ? static_cast<void>(0) : ::nbase::CheckFailed(__FILE__, __LINE__, message))
#else
#define NBASE_DCHECK(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
