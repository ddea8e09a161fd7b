/*
 * Checks that Singleton's static instance follows the object its owner holds: it is set by
 * MakeSingleton, kept while that object lives, and cleared by its destruction or by Destroy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Singleton.h"

namespace {

class Counter : public Singleton<Counter> {
 public:
  int initCalls = 0;
  void OnInit() override { ++initCalls; }
};

TEST(SingletonTest, InstancePointsAtTheOneItsOwnerBuiltAndOnlyWhileItLives) {
  EXPECT_FALSE(Counter::CheckInstance());
  {
    auto first = MakeSingleton<Counter>();
    EXPECT_TRUE(Counter::CheckInstance());
    EXPECT_EQ(&Counter::Instance(), first.get());
    EXPECT_TRUE(first->IsInited());
    // MakeSingleton has already run Init, so this repeat must not call OnInit again and the count
    // stays at 1.
    first->Init();
    EXPECT_EQ(first->initCalls, 1);

    // A second one does not take over while the first lives.
    auto second = MakeSingleton<Counter>();
    EXPECT_EQ(&Counter::Instance(), first.get());
    // Destroying an object that never became the instance must leave the pointer to the first one
    // alone.
    second.reset();
    EXPECT_EQ(&Counter::Instance(), first.get());
  }
  EXPECT_FALSE(Counter::CheckInstance());

  auto next = MakeSingleton<Counter>();
  EXPECT_EQ(&Counter::Instance(), next.get());
  next->Destroy();  // stops pointing; the owner still holds it
  EXPECT_FALSE(Counter::CheckInstance());
}

TEST(SingletonDeathTest, ReachingOneThatWasNeverBuiltStopsWithItsName) {
  EXPECT_DEATH(Counter::Instance(), "Counter used while none is alive");
}

}  // namespace
