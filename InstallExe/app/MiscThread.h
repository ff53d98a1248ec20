// The background thread ("Global Misc Thread", identifier 1): a task-only
// loop that runs the install job and anything else posted to identifier 1.
#pragma once

#include "base/FrameworkThread.h"

class MiscThread : public nbase::FrameworkThread {
 public:
  MiscThread();

 protected:
  void Init() override;     // registers the thread under its identifier
  void Cleanup() override;  // unregisters it

 private:
  const int threadId_;
};
