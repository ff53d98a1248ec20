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
  EXPECT_FALSE(counter->GetWeakFlag().expired());

  auto flag = counter->GetWeakFlag();
  counter.reset();
  EXPECT_TRUE(flag.expired());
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
