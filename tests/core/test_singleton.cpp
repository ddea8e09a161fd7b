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
  if (Counter::CheckInstance()) Counter::Instance().Destroy();  // a repeated run
  const int before = Counter::constructed;
  EXPECT_FALSE(Counter::CheckInstance());
  EXPECT_EQ(Counter::constructed, before);  // CheckInstance never creates

  Counter& first = Counter::Instance();
  EXPECT_TRUE(Counter::CheckInstance());
  EXPECT_TRUE(first.IsInited());
  EXPECT_EQ(first.initCalls, 1);
  first.Init();
  EXPECT_EQ(first.initCalls, 1);
  EXPECT_EQ(&Counter::Instance(), &first);
  EXPECT_EQ(Counter::constructed, before + 1);

  first.Destroy();
  EXPECT_FALSE(Counter::CheckInstance());
  Counter& second = Counter::Instance();
  EXPECT_NE(&second, &first);
  EXPECT_EQ(second.initCalls, 1);
  EXPECT_EQ(Counter::constructed, before + 2);
}

}  // namespace
