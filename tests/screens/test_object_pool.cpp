/*
 * Checks the pool that parks idle game objects by name and hands them back oldest first. Push
 * strips the clone suffix from the name, deactivates the object and moves it under the pool's own
 * object; Get takes it out again and reactivates it. The tests also pin the limit of ten per name,
 * the clearing of the pool, and survival across a scene change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screens/ObjectPoolManager.h"
#include "support/GameFixture.h"

using engine::GameObject;
using engine::Ref;

namespace {

class ObjectPoolTest : public zqtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ObjectPoolManager::Make();
  }
  static ObjectPoolManager& Pool() { return ObjectPoolManager::Instance(); }
};

TEST_F(ObjectPoolTest, PushedCloneIsRenamedParkedAndHandedBackActive) {
  GameObject* line = Make("LineSpace(Clone)");
  line->rect().anchoredPosition = {12, 34};
  Pool().Push(line);
  EXPECT_EQ(line->name(), "LineSpace");
  EXPECT_FALSE(line->activeSelf());
  EXPECT_EQ(line->parent(), Pool().gameObject());
  EXPECT_EQ(line->rect().anchoredPosition, (engine::Vector2{12, 34}));
  EXPECT_EQ(Pool().IdleCount("LineSpace"), 1u);

  // Get looks up the name exactly as given; the suffix is stripped in Push alone, so callers must
  // ask for the bare name.
  EXPECT_EQ(Pool().Get("LineSpace(Clone)"), nullptr);
  EXPECT_EQ(Pool().Get("LineSpace"), line);
  EXPECT_TRUE(line->activeSelf());
  EXPECT_EQ(Pool().Get("LineSpace"), nullptr);
  EXPECT_EQ(Pool().Get("Nothing"), nullptr);
  Pool().Push(nullptr);
}

TEST_F(ObjectPoolTest, QueueKeepsTenInArrivalOrderAndDestroysTheEleventh) {
  std::vector<GameObject*> lines;
  for (int i = 0; i < 11; ++i) {
    // The names alternate between one suffix and two with spaces around them; both must end up in
    // the same "LineSpace" queue.
    lines.push_back(Make(i % 2 ? "LineSpace(Clone)" : " LineSpace(Clone)(Clone) "));
    Pool().Push(lines.back());
  }
  EXPECT_EQ(Pool().IdleCount("LineSpace"), 10u);
  // The Ref is taken before the step because destruction takes effect with the next frame.
  Ref<GameObject> eleventh(lines[10]);
  Step();
  EXPECT_FALSE(eleventh);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Pool().Get("LineSpace"), lines[i]);
  EXPECT_EQ(Pool().Get("LineSpace"), nullptr);
}

TEST_F(ObjectPoolTest, ClearDestroysEveryParkedObject) {
  Ref<GameObject> a(Make("A")), b(Make("B"));
  Pool().Push(a.Get());
  Pool().Push(b.Get());
  Pool().ClearPoolData();
  Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(Pool().Get("A"), nullptr);
}

// Parked objects hang under the pool's object, so replacing the active scene must not take them
// along.
TEST_F(ObjectPoolTest, PooledObjectsSurviveASceneChange) {
  Ref<GameObject> line(Make("LineSpace"));
  Pool().Push(line.Get());
  engine::World::SetActiveScene(std::make_unique<engine::Scene>("Other"));
  Step();
  EXPECT_TRUE(line);
  EXPECT_EQ(Pool().Get("LineSpace"), line.Get());
}

}  // namespace

namespace {

// A second Push must not add a second entry, or two callers could be given the same object.
TEST_F(ObjectPoolTest, PushingAParkedObjectAgainDoesNotParkItTwice) {
  GameObject* line = Make("LineSpace");
  Pool().Push(line);
  Pool().Push(line);
  EXPECT_EQ(Pool().IdleCount("LineSpace"), 1u);
  EXPECT_EQ(Pool().Get("LineSpace"), line);
  EXPECT_EQ(Pool().Get("LineSpace"), nullptr);
}

}  // namespace
