/*
 * Offer and Take share one mutex; Take clears the waiting flag and remembers the shown step and
 * text that Offer compares against.
 */
#include "window/ProgressRelay.h"

#include <cmath>
#include <utility>

long long ProgressRelay::Step(double value) { return std::llround(value * 10.0); }

bool ProgressRelay::Offer(double value, std::wstring text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // While a task waits, every report is stored; otherwise 41.21 and 41.24 both give step 412, so
  // the second is dropped.
  if (!waiting_ && shownAny_ && Step(value) == shownStep_ && text == shownText_) return false;
  newest_.value = value;
  newest_.text = std::move(text);
  if (waiting_) return false;
  waiting_ = true;
  return true;
}

ProgressRelay::State ProgressRelay::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_ = false;
  shownAny_ = true;
  shownStep_ = Step(newest_.value);
  shownText_ = newest_.text;
  return newest_;
}
