#include <gtest/gtest.h>

#include "core/Singleton.h"

namespace {

class Counter : public Singleton<Counter> {
 public:
  static inline int constructed = 0;
  int initCalls = 0;
  Counter() { ++constructed; }
  void OnInit() override { ++initCalls; }
};

TEST(SingletonTest, CreatedOnFirstAccessInitialisedOnceAndRecreatedAfterDestroy) {
  EXPECT_FALSE(Counter::CheckInstance());
  EXPECT_EQ(Counter::constructed, 0);  // CheckInstance never creates

  Counter& first = Counter::Instance();
  EXPECT_TRUE(Counter::CheckInstance());
  EXPECT_TRUE(first.IsInited());
  EXPECT_EQ(first.initCalls, 1);
  first.Init();
  EXPECT_EQ(first.initCalls, 1);
  EXPECT_EQ(&Counter::Instance(), &first);
  EXPECT_EQ(Counter::constructed, 1);

  first.Destroy();
  EXPECT_FALSE(Counter::CheckInstance());
  Counter& second = Counter::Instance();
  EXPECT_NE(&second, &first);
  EXPECT_EQ(second.initCalls, 1);
  EXPECT_EQ(Counter::constructed, 2);
}

}  // namespace
