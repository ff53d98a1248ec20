// Runs work on a thread nobody waits for.
//
// For work that must not hold up its caller or the process's end (a request
// to a server that may never answer). The thread keeps what `work` captured
// alive until it returns; a process that ends first ends the thread with it.
//
// Not std::thread(...).detach(): the MinGW threads library hands a detached
// thread's record to the next thread created while the first may still be
// running its exit callbacks, which can then clear the new record; the new
// thread starts and ends without running its function. Under load that lost
// a queue's sending thread, and with it every statistics event after it.
#pragma once

#include <functional>

namespace nbase {

// Starts a thread that runs `work` once. False when no thread could be
// started; `work` has then not run and the caller decides what to do.
bool StartDetachedThread(std::function<void()> work);

}  // namespace nbase
