// Hands the progress page's latest state from the job's thread to the UI
// thread without flooding it.
//
// A download reports progress for every piece of data that arrives,
// thousands of times a second; one posted task per report would keep the UI
// thread busy redrawing values nobody can tell apart and push the user's
// input back behind them. The relay keeps only the newest state and asks
// for a task only when none is waiting: the waiting task takes whatever is
// newest when it runs, so the page still shows every state it would have
// reached last, in order, just not every intermediate one. A report that
// changes neither the text nor the bar by a tenth of a percent asks for
// nothing.
//
// Threading: Offer on the job's thread, Take on the UI thread; any thread
// may call either.
#pragma once

#include <mutex>
#include <string>

class ProgressRelay {
 public:
  struct State {
    double value = 0;
    std::wstring text;
  };

  // Records `value` and `text` as the newest state. True when the caller
  // must post a task that calls Take(); false when a task is already waiting
  // (it will carry this state) or the state would look as the shown one does.
  bool Offer(double value, std::wstring text);

  // The newest state, now counted as shown; a later Offer posts again.
  State Take();

 private:
  // The bar's value in tenths: finer steps are less than a pixel of the bar.
  static long long Step(double value);

  std::mutex mutex_;
  State newest_;
  bool waiting_ = false;
  bool shownAny_ = false;
  long long shownStep_ = 0;
  std::wstring shownText_;
};
