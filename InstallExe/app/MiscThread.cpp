/*
 * Registers the background thread under its identifier when its loop starts, and unregisters it
 * when it ends.
 */
#include "app/MiscThread.h"

#include "base/ThreadManager.h"

MiscThread::MiscThread() : nbase::FrameworkThread("Global Misc Thread"), threadId_(nbase::kThreadGlobalMisc) {}

void MiscThread::Init() {
  nbase::ThreadManager::RegisterThread(threadId_);
}

void MiscThread::Cleanup() {
  nbase::ThreadManager::UnregisterThread();
}
