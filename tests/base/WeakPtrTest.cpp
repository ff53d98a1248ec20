// Typed weak pointers: liveness, copies and moves, invalidation, and the
// check that one factory's pointers are used on one thread.
#include "base/WeakPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/Check.h"

namespace {

class Base {
 public:
  virtual ~Base() = default;
  int value = 1;
};

// A second base first, so converting to Base moves the pointer.
class Padding {
 public:
  virtual ~Padding() = default;
  char bytes[24] = {};
};

class Owner : public Padding, public Base {
 public:
  nbase::WeakPtr<Owner> GetWeakPtr() const { return weakFactory_.GetWeakPtr(); }
  void Invalidate() { weakFactory_.InvalidateWeakPtrs(); }
  bool HasWeakPtrs() const { return weakFactory_.HasWeakPtrs(); }

 private:
  nbase::WeakPtrFactory<Owner> weakFactory_{this};
};

TEST(WeakPtrTest, PointsAtTheOwnerWhileItLivesAndIsNullAfterwards) {
  auto owner = std::make_unique<Owner>();
  nbase::WeakPtr<Owner> weak = owner->GetWeakPtr();
  EXPECT_EQ(weak.get(), owner.get());
  EXPECT_TRUE(weak);
  weak->value = 5;
  EXPECT_EQ((*weak).value, 5);
  EXPECT_EQ(owner->value, 5);

  owner.reset();
  EXPECT_EQ(weak.get(), nullptr);
  EXPECT_FALSE(weak);

  nbase::WeakPtr<Owner> none;
  EXPECT_EQ(none.get(), nullptr);
  nbase::WeakPtr<Owner> null = nullptr;
  EXPECT_FALSE(null);
}

TEST(WeakPtrTest, CopiesShareTheLivenessMovesLeaveNothingBehind) {
  auto owner = std::make_unique<Owner>();
  nbase::WeakPtr<Owner> original = owner->GetWeakPtr();
  nbase::WeakPtr<Owner> copy = original;
  nbase::WeakPtr<Owner> assigned;
  assigned = copy;
  EXPECT_EQ(copy.get(), owner.get());
  EXPECT_EQ(assigned.get(), owner.get());

  nbase::WeakPtr<Owner> moved = std::move(copy);
  EXPECT_EQ(moved.get(), owner.get());
  EXPECT_EQ(copy.get(), nullptr) << "a moved-from pointer is null";  // NOLINT: testing the moved-from state
  nbase::WeakPtr<Owner> moveAssigned;
  moveAssigned = std::move(moved);
  EXPECT_EQ(moveAssigned.get(), owner.get());
  EXPECT_EQ(moved.get(), nullptr);  // NOLINT: testing the moved-from state

  // To a base class: the pointer is adjusted as a plain pointer would be.
  nbase::WeakPtr<Base> base = original;
  EXPECT_EQ(base.get(), static_cast<Base*>(owner.get()));
  EXPECT_NE(static_cast<void*>(base.get()), static_cast<void*>(owner.get()));
  nbase::WeakPtr<Base> movedBase = std::move(assigned);
  EXPECT_EQ(movedBase.get(), static_cast<Base*>(owner.get()));
  EXPECT_EQ(assigned.get(), nullptr);  // NOLINT: testing the moved-from state

  owner.reset();
  for (const nbase::WeakPtr<Owner>* p : {&original, &moveAssigned}) EXPECT_EQ(p->get(), nullptr);
  EXPECT_EQ(base.get(), nullptr);
  EXPECT_EQ(movedBase.get(), nullptr);
}

TEST(WeakPtrTest, InvalidationNullsThePointersHandedOutSoFar) {
  Owner owner;
  EXPECT_FALSE(owner.HasWeakPtrs());
  nbase::WeakPtr<Owner> before = owner.GetWeakPtr();
  EXPECT_TRUE(owner.HasWeakPtrs());
  owner.Invalidate();
  EXPECT_EQ(before.get(), nullptr);
  EXPECT_FALSE(owner.HasWeakPtrs()) << "the old pointer no longer counts";
  nbase::WeakPtr<Owner> after = owner.GetWeakPtr();
  EXPECT_EQ(after.get(), &owner) << "pointers handed out afterwards work";
  before.reset();
  after.reset();
  EXPECT_FALSE(owner.HasWeakPtrs());
}

// Records failed checks instead of aborting, for as long as it exists.
class RecordedChecks {
 public:
  RecordedChecks() { previous_ = nbase::SetCheckFailureHandlerForTesting(&Record); }
  ~RecordedChecks() {
    nbase::SetCheckFailureHandlerForTesting(previous_);
    std::lock_guard<std::mutex> lock(Mutex());
    Messages().clear();
  }
  std::vector<std::string> messages() const {
    std::lock_guard<std::mutex> lock(Mutex());
    return Messages();
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
  static void Record(const char*, int, const char* message) {
    std::lock_guard<std::mutex> lock(Mutex());
    Messages().push_back(message);
  }
  nbase::CheckFailureHandler previous_;
};

TEST(WeakPtrTest, PointersOfOneFactoryAreUsedOnOneThread) {
  if (!NBASE_DCHECK_IS_ON) GTEST_SKIP() << "checks are off in this build";
  RecordedChecks checks;

  // Made on this thread, used and destroyed on another: that thread owns it.
  {
    auto owner = std::make_unique<Owner>();
    nbase::WeakPtr<Owner> weak = owner->GetWeakPtr();
    std::thread([&] {
      EXPECT_TRUE(weak);
      owner.reset();
      EXPECT_FALSE(weak);
    }).join();
    EXPECT_TRUE(checks.messages().empty());
    // Copying, moving and destroying a pointer is fine anywhere.
    std::thread([copy = weak]() mutable { nbase::WeakPtr<Owner> moved = std::move(copy); }).join();
    EXPECT_TRUE(checks.messages().empty());
  }

  // Dereferenced here first: a test on another thread is reported.
  auto owner = std::make_unique<Owner>();
  nbase::WeakPtr<Owner> weak = owner->GetWeakPtr();
  EXPECT_TRUE(weak);
  std::thread([weak] { weak.get(); }).join();
  ASSERT_EQ(checks.messages().size(), 1u);
  EXPECT_NE(checks.messages()[0].find("another thread"), std::string::npos) << checks.messages()[0];

  // So is destroying the owner (invalidating) on another thread.
  std::thread([&owner] { owner.reset(); }).join();
  EXPECT_EQ(checks.messages().size(), 2u);
  EXPECT_FALSE(weak) << "the owning thread sees the owner gone";
  EXPECT_EQ(checks.messages().size(), 2u);
}

TEST(WeakPtrTest, UsingANullPointerIsReported) {
  if (!NBASE_DCHECK_IS_ON) GTEST_SKIP() << "checks are off in this build";
  RecordedChecks checks;
  auto owner = std::make_unique<Owner>();
  nbase::WeakPtr<Owner> weak = owner->GetWeakPtr();
  owner.reset();
  EXPECT_EQ(weak.operator->(), nullptr);
  ASSERT_EQ(checks.messages().size(), 1u);
  EXPECT_NE(checks.messages()[0].find("test it first"), std::string::npos) << checks.messages()[0];
}

}  // namespace
