#include "base/WeakCallback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class Counter : public nbase::SupportWeakCallback {
 public:
  int count = 0;
  std::function<void(int)> AddLater() {
    return ToWeakCallback([this](int n) { count += n; });
  }
};

TEST(WeakCallbackTest, RunsWhileAliveAndDoesNothingAfterDestruction) {
  auto counter = std::make_unique<Counter>();
  auto add = counter->AddLater();
  add(2);
  EXPECT_EQ(counter->count, 2);

  // Records into a counter that outlives the first one: it must stay
  // untouched once the first one is gone.
  Counter witness;
  auto addLater = counter->ToWeakCallback([&witness](int n) { witness.count += n; });
  addLater(1);
  EXPECT_EQ(witness.count, 1);
  counter.reset();
  addLater(7);
  EXPECT_EQ(witness.count, 1) << "ran after its object was destroyed";
  add(5);  // would write into freed memory if it ran
}

TEST(WeakCallbackTest, ACopyHasItsOwnLifetime) {
  auto original = std::make_unique<Counter>();
  Counter copy(*original);
  auto addToCopy = copy.AddLater();
  original.reset();
  addToCopy(3);
  EXPECT_EQ(copy.count, 3);
}

}  // namespace
