// The walks down the object tree (drawing, hit tests, the component passes) keep what they learn
// on the way instead of asking each object from the root up. Random scenes, changed at random
// through the public API, check them every step against the answers asked from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Ui.h"
#include "support/EngineFixture.h"

using engine::Affine;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;

namespace {

// Draws nothing; writes down where the drawing walk placed it.
class PlacementProbe : public engine::Graphic {
 public:
  struct Seen {
    Affine toWorld;
    Rect local;
  };
  static std::map<const PlacementProbe*, std::vector<Seen>>& Log() {
    static std::map<const PlacementProbe*, std::vector<Seen>> log;
    return log;
  }
  ~PlacementProbe() override { Log().erase(this); }
  void Draw(const Affine& toWorld, const Rect& local, float) override { Log()[this].push_back({toWorld, local}); }
};

// A mesh effect that is a component too: its kind must not hide the others'.
class NoOpModifier : public engine::Component, public engine::IMeshModifier {
 public:
  void ModifyMesh(engine::VertexHelper&) override {}
};

bool SameBits(const Affine& a, const Affine& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// activeInHierarchy asked from scratch.
bool ActiveFromScratch(const GameObject* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf() || o->IsDestroyed()) return false;
  return true;
}

// Whether the drawing walk reaches the object: active all the way up, at a non-zero scale up to
// its canvas (a canvas is drawn as a batch of its own) and not faded out by its canvas groups.
bool ReachedByDrawing(const GameObject* o) {
  if (!ActiveFromScratch(o)) return false;
  for (const GameObject* p = o; p; p = p->parent()) {
    if (p->rect().localScale.x == 0 || p->rect().localScale.y == 0) return false;
    if (auto* canvas = p->GetComponent<engine::Canvas>(); canvas && canvas->enabled()) break;
  }
  return engine::UiRenderer::GroupAlpha(o) > 0.002f;
}

class TreeWalkTest : public zqtest::EngineFixture {
 protected:
  void TearDown() override {
    zqtest::EngineFixture::TearDown();
    PlacementProbe::Log().clear();
  }

  std::vector<GameObject*> LiveObjects() const {
    std::vector<GameObject*> out, stack{Root()};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      out.push_back(o);
      for (auto& child : o->children()) stack.push_back(child.get());
    }
    return out;
  }

  void CheckActiveAnswers(const char* after) const {
    for (GameObject* o : LiveObjects())
      ASSERT_EQ(o->activeInHierarchy(), ActiveFromScratch(o)) << o->name() << " after " << after;
  }

  // Steps one frame and compares each probe's placement with LocalToWorld and LocalRect.
  void CheckDrawnFrame(int frame) {
    PlacementProbe::Log().clear();
    Step();
    for (GameObject* o : LiveObjects()) {
      auto* probe = o->GetComponent<PlacementProbe>();
      if (!probe) continue;
      auto it = PlacementProbe::Log().find(probe);
      const bool drawn = it != PlacementProbe::Log().end();
      const bool expected = probe->enabled() && ReachedByDrawing(o);
      ASSERT_EQ(drawn, expected) << o->name() << " on frame " << frame;
      if (!drawn) continue;
      ASSERT_EQ(it->second.size(), 1u) << o->name() << " on frame " << frame;
      EXPECT_TRUE(SameBits(it->second[0].toWorld, o->LocalToWorld())) << o->name() << " on frame " << frame;
      EXPECT_TRUE(SameBits(it->second[0].local, o->LocalRect())) << o->name() << " on frame " << frame;
    }
  }
};

// Transforms as the game makes them: upright and turned (a signed zero among them), mirrored,
// stretched and pinned anchors, off-centre pivots.
void Scramble(engine::RectTransform& r, std::mt19937& random) {
  auto pick = [&](std::initializer_list<float> values) {
    return *(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(random));
  };
  std::uniform_real_distribution<float> unit(0, 1), offset(-300, 300);
  switch (random() % 4) {
    case 0: r.Stretch(); break;
    case 1: r.anchorMin = r.anchorMax = {unit(random), unit(random)}; break;
    case 2: r.anchorMin = {0, unit(random)}, r.anchorMax = {1, r.anchorMin.y}; break;
    default: r.anchorMin = {unit(random) / 2, unit(random) / 2}, r.anchorMax = {0.5f + unit(random) / 2, 1}; break;
  }
  r.pivot = {pick({0, 0.5f, 1, 0.25f}), pick({0, 0.5f, 1, 0.75f})};
  r.anchoredPosition = {offset(random), offset(random)};
  r.sizeDelta = {pick({0, 120, 333.3f, -40}), pick({0, 80, 517.5f, -20})};
  r.localScale = {pick({1, 1, 0.94f, -1, 2.5f, 0}), pick({1, 1, 0.94f, -1, 1.2f}), 1};
  r.localRotationZ = pick({0, 0, -0.0f, 90, 180, 33.3f, -12});
}

TEST_F(TreeWalkTest, RandomChangesKeepEveryWalkExact) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    zqtest::ResetEngine();
    engine::World::SetActiveScene(std::make_unique<engine::Scene>("Walks"));
    std::mt19937 random(seed);
    std::vector<engine::Ref<GameObject>> made;
    auto anyMade = [&]() -> GameObject* {
      for (int tries = 0; tries < 8 && !made.empty(); ++tries)
        if (GameObject* o = made[random() % made.size()].Get()) return o;
      return Root();
    };
    auto create = [&] {
      GameObject* o = Make("o" + std::to_string(made.size()), anyMade());
      Scramble(o->rect(), random);
      if (random() % 3) o->AddComponent<PlacementProbe>();
      if (random() % 6 == 0) o->AddComponent<engine::CanvasGroup>()->alpha = random() % 2 ? 1.0f : 0.5f;
      if (random() % 8 == 0) o->AddComponent<engine::Canvas>()->sortingOrder = static_cast<int>(random() % 3);
      if (random() % 8 == 0) o->AddComponent<engine::RectMask>();
      if (random() % 8 == 0) o->AddComponent<NoOpModifier>();
      made.emplace_back(o);
    };
    for (int i = 0; i < 40; ++i) create();
    for (int frame = 0; frame < 150; ++frame) {
      for (int change = 0; change < 4; ++change) {
        GameObject* o = anyMade();
        const char* what = "";
        switch (random() % 9) {
          case 0: Scramble(o->rect(), random), what = "a new transform"; break;
          case 1: o->SetActive(!o->activeSelf()), what = "SetActive"; break;
          case 2: o->SetParent(anyMade(), static_cast<int>(random() % 3) - 1), what = "SetParent"; break;
          case 3: o->SetSiblingIndex(static_cast<int>(random() % 4)), what = "SetSiblingIndex"; break;
          case 4: if (o != Root()) GameObject::Destroy(o), what = "Destroy"; break;
          case 5: create(), what = "Create"; break;
          case 6:
            if (auto* probe = o->GetComponent<PlacementProbe>()) probe->SetEnabled(!probe->enabled());
            what = "a probe switched";
            break;
          case 7:
            if (auto* group = o->GetComponent<engine::CanvasGroup>()) group->alpha = group->alpha > 0 ? 0.0f : 1.0f;
            else if (auto* probe = o->GetComponent<PlacementProbe>()) GameObject::Destroy(probe);
            what = "a group faded or a probe destroyed";
            break;
          default: o->rect().anchoredPosition.x += 7, what = "a nudge"; break;
        }
        CheckActiveAnswers(what);
      }
      CheckDrawnFrame(frame);
      CheckActiveAnswers("the end of a frame");
    }
  }
}

// A component's kind is worked out once; what the walks find must still be what GetComponent
// finds: the first live component of that kind, whatever else shares the object.
TEST_F(TreeWalkTest, KindsFindWhatGetComponentFinds) {
  GameObject* panel = Make("Panel");
  panel->rect().sizeDelta = {400, 400};
  panel->AddComponent<NoOpModifier>();
  auto* first = panel->AddComponent<engine::CanvasGroup>();
  auto* second = panel->AddComponent<engine::CanvasGroup>();
  first->alpha = 0.5f;
  second->alpha = 0.25f;
  auto* probe = panel->AddComponent<PlacementProbe>();
  EXPECT_FLOAT_EQ(engine::UiRenderer::GroupAlpha(panel), 0.5f);
  GameObject::Destroy(first);
  Step();  // the first group is gone at the end of the frame
  EXPECT_EQ(panel->GetComponent<engine::CanvasGroup>(), second);
  EXPECT_FLOAT_EQ(engine::UiRenderer::GroupAlpha(panel), 0.25f);
  std::vector<engine::Graphic*> hits;
  engine::UiRenderer::HitTest(panel->WorldPosition(), hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], probe);
}

}  // namespace
