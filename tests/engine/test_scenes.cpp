/*
 * Checks how named scenes are registered, loaded and replaced, and what happens to their objects.
 * Registering stores a builder under a name; LoadSceneAsync only requests the change, and the next
 * Step tears down the old scene and runs the builder. The builders count their runs and attach a
 * component that logs its lifecycle calls, so tests can check both the number of builds and the
 * order of teardown and startup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using zqtest::LifecycleLog;
namespace SceneManager = engine::SceneManager;

namespace {

using Log = std::vector<std::string>;

class SceneTest : public zqtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The builder captures the fixture and writes to its log and counter, so it must not run once
    // the fixture is gone.
    SceneManager::Register("First", [this](Scene& scene) {
      ++built;
      GameObject::Create("FirstThing", scene.root())->AddComponent<LifecycleLog>(&log, "first");
    });
    SceneManager::Register("Second", [this](Scene& scene) {
      ++built;
      GameObject::Create("SecondThing", scene.root())->AddComponent<LifecycleLog>(&log, "second");
    });
  }
  Log log;
  int built = 0;
};

TEST_F(SceneTest, AsyncLoadCompletesOnTheNextFrame) {
  auto op = SceneManager::LoadSceneAsync("First");
  // Until a frame is stepped the request has no visible effect: the old scene is still active and
  // the builder has not run.
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Test");
  EXPECT_EQ(built, 0);
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  // Built at the start of the frame, so its objects already ran their first frame.
  EXPECT_EQ(log, (Log{"first:Awake", "first:OnEnable", "first:Start", "first:Update"}));
  ASSERT_NE(GameObject::Find("FirstThing"), nullptr);
  EXPECT_EQ(GameObject::Find("FirstThing")->scene(), SceneManager::ActiveScene());
}

TEST_F(SceneTest, ReplacingASceneDestroysItsObjectsButKeepsPersistentOnes) {
  SceneManager::LoadSceneAsync("First");
  Step();
  GameObject* keeper = GameObject::Create("Keeper", SceneManager::ActiveScene()->root());
  GameObject* nested = GameObject::Create("Nested", keeper);
  nested->AddComponent<LifecycleLog>(&log, "keeper");
  GameObject::DontDestroyOnLoad(nested);  // takes its whole top-level object along
  EXPECT_EQ(keeper->parent(), engine::World::PersistentRoot());
  Ref<GameObject> firstThing(GameObject::Find("FirstThing"));
  Ref<GameObject> keeperRef(keeper);
  // Lets the keeper go through its first frame, so its startup entries are in the log before the
  // clear and cannot mix with those of the scene change.
  Step();
  log.clear();

  SceneManager::LoadSceneAsync("Second");
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
  EXPECT_FALSE(firstThing.Alive());
  EXPECT_TRUE(keeperRef.Alive());
  EXPECT_EQ(GameObject::Find("Nested"), nested);
  EXPECT_EQ(GameObject::Find("FirstThing"), nullptr);
  // The old scene's object was disabled and destroyed before the new one woke.
  Log expected{"first:OnDisable", "first:OnDestroy", "second:Awake", "second:OnEnable", "second:Start",
               "second:Update"};
  EXPECT_EQ(log, expected);

  // Loading the same scene again builds a fresh copy.
  SceneManager::LoadSceneAsync("Second");
  Step();
  // One build of "First" and two of "Second": asking for the scene already active still runs its
  // builder again.
  EXPECT_EQ(built, 3);
  EXPECT_TRUE(keeperRef.Alive());
}

TEST_F(SceneTest, UnknownSceneLeavesTheCurrentOne) {
  GameObject* stays = Make("Stays");
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  Step();
  // A failed load also finishes its operation, so code waiting on isDone does not hang.
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Test");
  EXPECT_EQ(GameObject::Find("Stays"), stays);
  EXPECT_FALSE(SceneManager::IsRegistered("Nowhere"));
  EXPECT_TRUE(SceneManager::IsRegistered("First"));
}

TEST_F(SceneTest, ShutdownDestroysPersistentObjectsToo) {
  GameObject* keeper = Make("Keeper");
  keeper->AddComponent<LifecycleLog>(&log, "keeper");
  GameObject::DontDestroyOnLoad(keeper);
  // Drops the startup entries, leaving just what Shutdown causes. No Step follows, so the object
  // must be destroyed within the call itself.
  log.clear();
  SceneManager::Shutdown();
  EXPECT_EQ(log, (Log{"keeper:OnDisable", "keeper:OnDestroy"}));
}

}  // namespace
