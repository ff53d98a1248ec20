// Initialises COM (and optionally OLE) on the calling thread for one scope.
//
// Uninitialises only what its own call initialised: a thread already in a
// different apartment gets RPC_E_CHANGED_MODE, and uninitialising then would
// tear down its owner's COM.
#pragma once

#include <objbase.h>
#include <ole2.h>

class ScopedComInit {
 public:
  enum class Ole { kWithout, kWith };

  explicit ScopedComInit(Ole ole = Ole::kWithout) : com_(SUCCEEDED(CoInitialize(nullptr))) {
    if (ole == Ole::kWith) ole_ = SUCCEEDED(OleInitialize(nullptr));
  }
  ScopedComInit(const ScopedComInit&) = delete;
  ScopedComInit& operator=(const ScopedComInit&) = delete;
  ~ScopedComInit() {
    if (ole_) OleUninitialize();
    if (com_) CoUninitialize();
  }

 private:
  bool com_;
  bool ole_ = false;
};
