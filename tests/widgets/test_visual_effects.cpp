/*
 * Checks small visual widgets by the results they leave behind: vertices and colours, sprite
 * names, angles, scales and alpha. The mesh tests build a quad with Quad and hand it straight to
 * ModifyMesh, so no frame has to pass. The time-driven tests attach a component to an object from
 * the fixture, move the clock with Step or StepSeconds, at 60 frames to the second, and then read
 * the state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Tweens.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"
#include "widgets/ColorGradualChange.h"
#include "widgets/Empty4Raycast.h"
#include "widgets/FrameAnimator.h"
#include "widgets/FrameRateShow.h"
#include "widgets/JellyAnimition.h"
#include "widgets/ParticleSystemFade.h"
#include "widgets/PolygonImage.h"
#include "widgets/ScreenAdaptate.h"
#include "widgets/r.h"

using engine::Color;
using engine::GameObject;
using engine::UIVertex;
using engine::VertexHelper;

namespace {

class VisualEffectsTest : public zqtest::EngineFixture {
 protected:
  // The quad an image of 200 x 100 at the origin builds, its corners tinted `corner`.
  static VertexHelper Quad(Color corner = Color::Black()) {
    // The rectangle is x, y, width, height with y pointing up, so the corners lie at x = -100 and
    // 100 and y = -50 and 50.
    engine::Image image;
    image.color = corner;
    VertexHelper vh;
    image.PopulateMesh(vh, {-100, -50, 200, 100});
    return vh;
  }
};

TEST_F(VisualEffectsTest, ACentreGradientSplitsEachQuadIntoFourTrianglesMeetingAtItsMiddleLine) {
  GameObject* o = Make("Bar");
  auto* effect = o->AddComponent<ColorGradualChange>();
  effect->color = Color::FromHex(0xff0000);
  VertexHelper vh = Quad();
  effect->ModifyMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 6);
  EXPECT_EQ(vh.currentIndexCount(), 12);
  EXPECT_EQ(vh.Vertex(2).position, (engine::Vector2{0, 50}));   // top middle
  EXPECT_EQ(vh.Vertex(5).position, (engine::Vector2{0, -50}));  // bottom middle
  EXPECT_EQ(vh.Vertex(2).color, effect->color);
  EXPECT_EQ(vh.Vertex(5).color, effect->color);
  EXPECT_EQ(vh.Vertex(0).color, Color::Black());
  // Vertices 2 and 5 form the middle line: the first two triangles cover the left half, the last
  // two the right, and both halves share that line.
  EXPECT_EQ(vh.Indices(), (std::vector<int>{0, 1, 2, 0, 2, 5, 2, 3, 4, 2, 4, 5}));
}

TEST_F(VisualEffectsTest, AnEdgeGradientRunsFromTheFirstColourAtTheBottomToTheColourAtTheTop) {
  GameObject* o = Make("Bar");
  auto* effect = o->AddComponent<ColorGradualChange>();
  effect->isMid = false;
  effect->color = Color::White();
  VertexHelper vh = Quad(Color::Black());
  effect->ModifyMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 6);  // the triangle list
  for (const UIVertex& v : vh.Vertices())
    EXPECT_EQ(v.color, v.position.y < 0 ? Color::Black() : Color::White()) << v.position.y;

  // The x span is 0 here, so nothing may divide by it; effect->color is still white, so a wrong
  // tint would show against the black.
  effect->mDirection = ColorGradualChange::Direction::Horizontal;
  VertexHelper flat;
  flat.AddVert({{0, 0}, Color::Black(), {}});
  flat.AddVert({{0, 10}, Color::Black(), {}});
  flat.AddVert({{0, 20}, Color::Black(), {}});
  flat.AddTriangle(0, 1, 2);
  effect->ModifyMesh(flat);  // every vertex on one x: nothing to spread over
  for (const UIVertex& v : flat.Vertices()) EXPECT_EQ(v.color, Color::Black());
}

TEST_F(VisualEffectsTest, AFrameAnimatorAdvancesOnceMoreThanItsSpeedHasGathered) {
  GameObject* o = Make("Anim");
  engine::UiBuild::AddImage(o, Color::White());
  auto* anim = o->AddComponent<FrameAnimator>();
  anim->Frames = {"a", "b", "c"};
  int events = 0;
  anim->FrameEvent = [&] { ++events; };
  anim->Play();
  Step(6);  // exactly 0.1 s: not more than the speed yet
  EXPECT_EQ(anim->Ticked, 0);
  // The seventh frame brings the sum to about 0.117 s, past the speed of 0.1 s.
  Step();
  EXPECT_EQ(anim->Ticked, 1);
  EXPECT_EQ(anim->Container->sprite, "b");
  StepSeconds(1);
  EXPECT_EQ(events, 0);  // ActionFrame -1 never raises
  anim->ActionFrame = 2;
  anim->Stop();
  EXPECT_EQ(anim->Container->sprite, "a");
  anim->Play();
  // Two advances fit into 0.25 s and a third needs more than 0.3 s, so frame 2 is reached once.
  StepSeconds(0.25);
  EXPECT_EQ(events, 1);
}

TEST_F(VisualEffectsTest, OpposedTurnsCancelAndOneTurnRunsAtItsSpeed) {
  GameObject* o = Make("Spinner");
  auto* spin = o->AddComponent<r>();
  spin->speed = 90;
  spin->ForwardZ = spin->ReverseZ = true;
  StepSeconds(1);
  EXPECT_FLOAT_EQ(o->rect().localRotationZ, 0);
  spin->ReverseZ = false;
  StepSeconds(1);
  EXPECT_NEAR(o->rect().localRotationZ, 90, 0.01f);
}

TEST_F(VisualEffectsTest, APolygonImageReplacesTheQuadOnlyForAPictureWithItsOwnMesh) {
  GameObject* o = Make("Leaf", nullptr);
  auto* image = engine::UiBuild::AddSprite(o, "ui/star.png");
  auto* polygon = o->AddComponent<PolygonImage>();
  auto mesh = std::make_shared<engine::SpriteMesh>();
  mesh->bounds = {0, 0, 64, 64};
  mesh->vertices = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
  mesh->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  mesh->triangles = {0, 1, 2, 2, 3, 0};  // a plain quad
  image->spriteMesh = mesh;
  VertexHelper vh = Quad();
  polygon->ModifyMesh(vh);
  // Had the mesh been used, vertex 1 would come from its (64, 0) and lie at (100, -50).
  EXPECT_EQ(vh.Vertex(1).position, (engine::Vector2{-100, 50}));  // untouched

  // The image shares this mesh, so editing it here is enough. Points are scaled from the bounds to
  // the quad: (32, 64) gives x = -100 + 32 / 64 * 200 = 0 and y = -50 + 64 / 64 * 100 = 50.
  mesh->vertices = {{32, 64}, {0, 0}, {64, 0}};
  mesh->uv = {{0.5f, 0}, {0, 1}, {1, 1}};
  mesh->triangles = {0, 1, 2};
  vh = Quad();
  polygon->ModifyMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 3);
  EXPECT_EQ(vh.Vertex(0).position, (engine::Vector2{0, 50}));  // the tip, at the top middle
  EXPECT_EQ(vh.Vertex(1).position, (engine::Vector2{-100, -50}));
  EXPECT_EQ(vh.Indices(), (std::vector<int>{0, 1, 2}));
}

// Width over height decides. The reference is 1080 / 1920 = 0.5625; 1080 / 2400 = 0.45 is narrower
// and gives 1, while the equal 540 / 960 and the wider 0.75 and 1.78 give 0.
TEST_F(VisualEffectsTest, TheScalerMatchesHeightOnlyOnScreensNarrowerThanTheReference) {
  const engine::Vector2 reference{1080, 1920};
  EXPECT_EQ(ScreenAdaptate::MatchFor({1080, 2400}, reference), 1);  // a tall phone
  EXPECT_EQ(ScreenAdaptate::MatchFor({540, 960}, reference), 0);    // the same shape
  EXPECT_EQ(ScreenAdaptate::MatchFor({1536, 2048}, reference), 0);  // a tablet
  EXPECT_EQ(ScreenAdaptate::MatchFor({1280, 720}, reference), 0);
  GameObject* o = Make("Canvas");
  auto* scaler = o->AddComponent<engine::CanvasScaler>();
  // Starting from 1 shows that the 0 below was written by the component.
  scaler->matchWidthOrHeight = 1;
  o->AddComponent<ScreenAdaptate>();
  Step();  // the fixture's screen is the reference shape
  EXPECT_EQ(scaler->matchWidthOrHeight, 0);
}

TEST_F(VisualEffectsTest, AJellyWobblesWhileActiveAndRestsAtScaleOneWhenHidden) {
  GameObject* o = Make("Play");
  o->AddComponent<JellyAnimition>();
  StepSeconds(1);
  EXPECT_NE(o->rect().localScale, (engine::Vector3{1, 1, 1}));
  // No frame runs after this, so hiding must itself end the tween and put the scale back.
  o->SetActive(false);
  EXPECT_EQ(o->rect().localScale, (engine::Vector3{1, 1, 1}));
  EXPECT_FALSE(engine::Tweens().IsTweeningTarget(o));
}

TEST_F(VisualEffectsTest, AnInvisibleTargetTakesTapsAndAFadeReachesEveryGraphicBelow) {
  GameObject* target = engine::UiBuild::Node("Target", Root(), {0, 0}, {300, 300});
  target->AddComponent<Empty4Raycast>();
  EXPECT_EQ(engine::EventSystem::ObjectUnderPointer({10, 10}), target);

  GameObject* burst = Make("Burst");
  auto* a = engine::UiBuild::AddImage(engine::UiBuild::Node("A", burst), Color::White());
  auto* b = engine::UiBuild::AddImage(engine::UiBuild::Node("B", burst), Color::White());
  burst->AddComponent<ParticleSystemFade>()->FadeOut(0.2f, 0.5f);
  // 0.6 s outlasts the 0.5 s fade, so the final alpha is read, not one on the way.
  StepSeconds(0.6);
  EXPECT_NEAR(a->color.a, 0.2f, 1e-4f);
  EXPECT_NEAR(b->color.a, 0.2f, 1e-4f);
}

TEST_F(VisualEffectsTest, TheFrameCounterShowsTheFramesOfEachSecond) {
  GameObject* counter = FrameRateShow::Build(Root());
  // The extra 0.1 s carries the clock clear of the second boundary, so the text comes from a full
  // second.
  StepSeconds(2.1);
  EXPECT_EQ(counter->GetComponent<FrameRateShow>()->text->text, "frame rate: 60");
}

}  // namespace
