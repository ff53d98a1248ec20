/*
 * Keeps the process-wide check failure handler in an atomic so tests on any thread can swap it;
 * CheckFailed calls whichever handler is current.
 */
#include "base/Check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace nbase {

namespace {

void AbortWithMessage(const char* file, int line, const char* message) {
  std::fprintf(stderr, "%s(%d): check failed: %s\n", file, line, message);
  std::fflush(stderr);
  std::abort();
}

std::atomic<CheckFailureHandler> currentHandler{&AbortWithMessage};

}  // namespace

CheckFailureHandler SetCheckFailureHandlerForTesting(CheckFailureHandler handler) {
  // A null handler restores the default abort.
  return currentHandler.exchange(handler ? handler : &AbortWithMessage);
}

void CheckFailed(const char* file, int line, const char* message) {
  currentHandler.load()(file, line, message);
}

}  // namespace nbase
