/*
 * Drives a TweenManager by hand with chosen time steps and checks the values, callbacks and handle
 * states that come out. A tween is made from a getter, a setter, an end value and a duration, and
 * tuned through chained calls on its handle; values then move when Update is called, though calls
 * such as From, Goto and Complete write at once. The fixture gives each test a fresh manager and
 * float, and tests that repeat a run build a local manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/tween/TweenManager.h"

using namespace engine::tween;

namespace {

// Plain float aggregates go straight to the tween calls with no conversion written here, so the
// tween code has to blend them field by field.
struct Vec2 {
  float x = 0, y = 0;
};
struct Vec3 {
  float x = 0, y = 0, z = 0;
};
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

class TweenTest : public ::testing::Test {
 protected:
  // Passes dt as both game time and real time, so a tween moves alike whichever clock it follows.
  void Step(float dt) { tweens.Update(dt, dt); }
  TweenHandle MoveX(float end, float duration) {
    return tweens.To([this] { return x; }, [this](float v) { x = v; }, end, duration);
  }
  TweenManager tweens;
  float x = 0;
};

// No ease is set, so half the time gives 1 - (1 - 0.5)^2 = 0.75 of the way, 7.5. The second step
// reaches the end and removes the tween in the same update.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndIsExact) {
  MoveX(10, 1);
  Step(0.5f);
  EXPECT_NEAR(x, 7.5f, 1e-5f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_EQ(tweens.ActiveCount(), 0);  // auto-killed
}

TEST_F(TweenTest, VectorAndColourValues) {
  Vec3 p{1, 2, 3};
  Rgba c{1, 1, 1, 0};
  tweens.To([&] { return p; }, [&](Vec3 v) { p = v; }, Vec3{3, 4, 5}, 1).SetEase(Ease::Linear);
  tweens.To([&] { return c; }, [&](const Rgba& v) { c = v; }, Rgba{0, 0.5f, 1, 1}, 1)
      .SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.y, 3);
  EXPECT_FLOAT_EQ(p.z, 4);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.75f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST_F(TweenTest, EngineValueTypesNeedNoAdapter) {
  engine::Vector3 scale{0.3f, 0.3f, 0.3f};
  engine::Color tint{1, 1, 1, 0};
  tweens.To([&] { return scale; }, [&](engine::Vector3 v) { scale = v; }, engine::Vector3::One(), 1)
      .SetEase(Ease::Linear);
  tweens.To([&] { return tint; }, [&](engine::Color c) { tint = c; }, engine::Color::White(), 1)
      .SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(scale.y, 0.65f);
  EXPECT_FLOAT_EQ(tint.a, 0.5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  // SetRelative makes 10 a distance, so the end also depends on when the start is read: 100 gives
  // 110. A start read at creation would undo the change made during the delay.
  MoveX(10, 1).SetDelay(0.5f).SetEase(Ease::Linear).SetRelative();
  Step(0.25f);
  EXPECT_FLOAT_EQ(x, 0);
  x = 100;  // changed during the delay: the move starts from here
  Step(0.25f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 105);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 110);
}

TEST_F(TweenTest, FromSwapsEndsAndAppliesAtOnce) {
  x = 3;
  // From makes the given value the start and the present value the end, so this runs from 10 back
  // to 3. Without the immediate write, x would still be 3 until the next update.
  MoveX(10, 1).SetEase(Ease::Linear).From();
  EXPECT_FLOAT_EQ(x, 10);  // before any step
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 6.5f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 3);

  x = 3;
  MoveX(10, 1).SetEase(Ease::Linear).From(-1.0f);
  EXPECT_FLOAT_EQ(x, -1);
  Step(1);
  EXPECT_FLOAT_EQ(x, 3);

  x = 3;
  // A relative start is measured from the present value: 3 + 2 = 5, then back to 3.
  MoveX(10, 1).SetEase(Ease::Linear).From(2.0f, /*relative=*/true);
  EXPECT_FLOAT_EQ(x, 5);
  Step(1);
  EXPECT_FLOAT_EQ(x, 3);
}

struct LoopCase {
  LoopType type;
  float at;
  float expected;
};

// At 1.25 the second loop is a quarter through: Restart gives 2.5, Yoyo runs backwards to 7.5, and
// Incremental adds the finished loop's 10 to reach 12.5. On a boundary the value is the end of the
// loop just finished, so Yoyo is 0 at 2 and 10 at 3.
TEST_F(TweenTest, LoopTypes) {
  const LoopCase cases[] = {
      {LoopType::Restart, 1.25f, 2.5f},     {LoopType::Yoyo, 1.25f, 7.5f},
      {LoopType::Incremental, 1.25f, 12.5f}, {LoopType::Restart, 3.0f, 10},
      {LoopType::Yoyo, 3.0f, 10},           {LoopType::Yoyo, 2.0f, 0},
      {LoopType::Incremental, 3.0f, 30},    {LoopType::Yoyo, 2.5f, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " at " << c.at);
    TweenManager m;
    float v = 0;
    int steps = 0;
    auto h = m.To([&] { return v; }, [&](float n) { v = n; }, 10.0f, 1)
                 .SetEase(Ease::Linear)
                 .SetLoops(3, c.type)
                 .OnStepComplete([&] { ++steps; });
    // One update may cross several loop ends, and OnStepComplete must fire once for each of them.
    m.Update(c.at, c.at);
    EXPECT_NEAR(v, c.expected, 1e-5f);
    EXPECT_EQ(steps, static_cast<int>(c.at));
    EXPECT_EQ(h.IsActive(), c.at < 3.0f);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepRunning) {
  int steps = 0;
  auto h = MoveX(-360, 1.5f).SetEase(Ease::Linear).SetRelative().SetLoops(-1).OnStepComplete(
      [&] { ++steps; });
  // 600 frames make 10 s: six turns of 1.5 s and 1 s more, which is two thirds of -360, hence
  // -240.
  for (int i = 0; i < 600; ++i) Step(1.0f / 60);
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(h.CompletedLoops(), 6);
  EXPECT_NEAR(x, -240, 0.1f);  // 1 s into the seventh turn, restarted from 0 each time
  // Completing an endless tween finishes the turn under way.
  h.Complete();
  EXPECT_FLOAT_EQ(x, -360);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, TimeScaleAndIndependentUpdate) {
  float a = 0, b = 0, c = 0;
  tweens.To([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1).SetEase(Ease::Linear);
  tweens.To([&] { return b; }, [&](float v) { b = v; }, 10.0f, 1)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  tweens.To([&] { return c; }, [&](float v) { c = v; }, 10.0f, 1)
      .SetEase(Ease::Linear)
      .SetTimeScale(2);
  tweens.Update(0, 0.25f);  // game paused, real time goes on
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, 2.5f);
  EXPECT_FLOAT_EQ(c, 0);
  // Game time moves alone here: b stays put, and c's time scale turns 0.25 s into 0.5 s, hence 5.
  tweens.Update(0.25f, 0);
  EXPECT_FLOAT_EQ(a, 2.5f);
  EXPECT_FLOAT_EQ(b, 2.5f);
  EXPECT_FLOAT_EQ(c, 5);
}

TEST_F(TweenTest, NumberTweens) {
  std::vector<int> seen;
  float f = -1;
  tweens.Number(0, 10, 1, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  tweens.Number(100.0f, 200.0f, 1, [&](float v) { f = v; }).SetEase(Ease::Linear);
  Step(0.26f);
  Step(0.24f);
  Step(0.5f);
  EXPECT_EQ(seen, (std::vector<int>{3, 5, 10}));  // rounded to the nearest
  EXPECT_FLOAT_EQ(f, 200);
}

TEST_F(TweenTest, AdditiveMovesAddUp) {
  // Two relative moves of the same value that overlap, as the home buttons slide in.
  tweens.To([this] { return x; }, [this](float v) { x = v; }, 150.0f, 0.3f).SetAdditive();
  tweens.To([this] { return x; }, [this](float v) { x = v; }, -380.0f, 0.5f).SetAdditive();
  // 40 frames last about 0.67 s, so both tweens have finished: 150 - 380 = -230. Each must add its
  // own change, since two tweens writing absolute values would overwrite one another.
  for (int i = 0; i < 40; ++i) Step(1.0f / 60);
  EXPECT_NEAR(x, -230, 1e-3f);
}

TEST_F(TweenTest, ShortestAngle) {
  x = 350;
  // The short way from 350 to 10 is 20 degrees forward, so the end becomes 370. The value is not
  // wrapped, and readers must accept angles past a full turn.
  MoveX(10, 1).SetEase(Ease::Linear).SetShortestAngle();
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 360);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 370);
}

TEST_F(TweenTest, CallbackOrder) {
  std::vector<std::string> log;
  MoveX(1, 1)
      .SetLoops(2)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  // The steps reach 0.5, 1.5 and 2.5 s of a two-second run. The second crosses a loop end and logs
  // a step without a complete; the third passes the end, where step, complete and kill follow in
  // that order.
  Step(0.5f);
  Step(1.0f);
  Step(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "step", "update", "update", "step",
                                           "complete", "kill"}));
}

TEST_F(TweenTest, KillByIdAndTargetWithAndWithoutComplete) {
  struct Case {
    bool byTarget;
    bool complete;
  };
  // A plain kill leaves v where OutQuad had it at half time, 7.5, and skips OnComplete. A
  // completing kill writes the end value 10 and fires OnComplete. OnKill fires in all four cases.
  for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "target " << c.byTarget << " complete " << c.complete);
    TweenManager m;
    float v = 0, other = 0;
    int completed = 0, killed = 0;
    m.To([&] { return v; }, [&](float n) { v = n; }, 10.0f, 1)
        .SetId("GameOpenAni")
        .SetTarget(&v)
        .OnComplete([&] { ++completed; })
        .OnKill([&] { ++killed; });
    m.To([&] { return other; }, [&](float n) { other = n; }, 10.0f, 1).SetId("Other").SetTarget(&other);
    m.Update(0.5f, 0.5f);
    EXPECT_TRUE(m.IsTweening("GameOpenAni"));
    EXPECT_TRUE(m.IsTweeningTarget(&v));
    int n = c.byTarget ? m.KillTarget(&v, c.complete) : m.Kill("GameOpenAni", c.complete);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(completed, c.complete ? 1 : 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FLOAT_EQ(v, c.complete ? 10 : 7.5f);
    EXPECT_FALSE(m.IsTweening("GameOpenAni"));
    EXPECT_FALSE(m.IsTweeningTarget(&v));
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(v, c.complete ? 10 : 7.5f);  // untouched after the kill
    EXPECT_TRUE(m.IsTweening("Other"));
  }
}

TEST_F(TweenTest, IntIdsAndIsTweeningPlayingOnly) {
  // A paused tween still counts as tweening unless playingOnly is asked for, and the integer 42
  // does not match the string id "42".
  auto h = MoveX(1, 1).SetId(42).Pause();
  EXPECT_TRUE(tweens.IsTweening(42));
  EXPECT_FALSE(tweens.IsTweening(42, /*playingOnly=*/true));
  EXPECT_FALSE(tweens.IsTweening("42"));
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 0);  // paused
  h.Play();
  Step(1);
  EXPECT_FALSE(tweens.IsTweening(42));
  EXPECT_EQ(tweens.Kill(42), 0);
}

TEST_F(TweenTest, DeadTargetIsNeverTouched) {
  struct Box {
    float value = 0;
  };
  auto box = std::make_shared<Box>();
  Box* raw = box.get();
  int callbacks = 0;
  // The lambdas hold a bare pointer, so the weak_ptr given to SetTarget is what tells the manager
  // that the box is gone. It has to be checked before the getter or setter runs, and the dead
  // tween is dropped without OnComplete or OnKill.
  tweens.To([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 10.0f, 1)
      .SetTarget(raw, std::weak_ptr<const void>(box))
      .OnUpdate([&] { ++callbacks; })
      .OnComplete([&] { ++callbacks; })
      .OnKill([&] { ++callbacks; });
  Step(0.5f);
  EXPECT_EQ(callbacks, 1);
  box.reset();  // the address sanitizer reports any later access
  Step(0.25f);
  Step(1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(tweens.KillTarget(raw), 0);

  // A liveness check that reports the object gone stops the tween before it starts.
  bool alive = true;
  float v = 0;
  tweens.To([&] { return v; }, [&](float n) { v = n; }, 10.0f, 1)
      .SetTarget(&v, [&] { return alive; })
      .SetDelay(0.5f);
  Step(0.25f);
  alive = false;
  Step(1);
  EXPECT_FLOAT_EQ(v, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Clear fires no OnKill, unlike Kill, so the counter stays at zero. It must reach running tweens,
// the sequence and a tween made since the last update alike.
TEST_F(TweenTest, GlobalClearKillsEverythingSilently) {
  int callbacks = 0;
  for (int i = 0; i < 5; ++i)
    MoveX(10, 1).SetId("a").OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  auto seq = tweens.Sequence();
  seq.AppendInterval(0.2f).AppendCallback([&] { ++callbacks; });
  Step(0.1f);
  float before = x;
  MoveX(20, 1);  // created after the step, not yet run
  tweens.Clear();
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_FALSE(tweens.IsTweening("a"));
  EXPECT_FALSE(seq.IsActive());
  Step(1);
  EXPECT_FLOAT_EQ(x, before);
  EXPECT_EQ(callbacks, 0);
  // The manager works as before afterwards.
  MoveX(5, 1).SetEase(Ease::Linear);
  Step(1);
  EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, ClearFromInsideACallback) {
  float y = 0;
  MoveX(1, 0.5f).OnComplete([&] {
    // Clear runs while Update is still under way, so the manager must cope with its tweens
    // vanishing in mid-step. The tween made straight after survives; the one with id "late" does
    // not.
    tweens.Clear();
    tweens.To([&] { return y; }, [&](float v) { y = v; }, 4.0f, 1).SetEase(Ease::Linear);
  });
  MoveX(100, 2).SetId("late");
  Step(0.5f);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // only the one made after the clear
  Step(0.5f);
  EXPECT_FLOAT_EQ(y, 2);
}

TEST_F(TweenTest, CallbacksKillAndCreateTweens) {
  float a = 0, b = 0, c = 0;
  tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f).OnComplete([&] {
    // The first tween finishes before b has had its turn, so b must be skipped although it was
    // live when the update began.
    tweens.Kill("b");
    tweens.To([&] { return c; }, [&](float v) { c = v; }, 10.0f, 1).SetEase(Ease::Linear);
  });
  tweens.To([&] { return b; }, [&](float v) { b = v; }, 10.0f, 1).SetId("b").SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0);  // killed before its turn in the same step
  EXPECT_FLOAT_EQ(c, 0);  // created during the step: starts on the next one
  Step(0.5f);
  EXPECT_FLOAT_EQ(c, 5);
  EXPECT_FLOAT_EQ(b, 0);
}

TEST_F(TweenTest, ACallbackKillingItsOwnTweenStopsFurtherCallbacks) {
  int completes = 0;
  // Declared before the tween so that the lambda can refer to it. Step(2) runs past the end, so
  // OnComplete would fire if the kill inside OnUpdate went unnoticed.
  TweenHandle h;
  h = MoveX(1, 1).OnUpdate([&] { h.Kill(); }).OnComplete([&] { ++completes; });
  Step(2);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(h.IsActive());
  h.Reset();
}

TEST_F(TweenTest, ControlCalls) {
  // With auto-kill on, Complete would end the tween and the Restart further down would do nothing.
  auto h = MoveX(10, 1).SetEase(Ease::Linear).SetAutoKill(false);
  Step(0.5f);
  h.Goto(0.25f);
  EXPECT_FLOAT_EQ(x, 2.5f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(x, 5);
  h.Complete();
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_TRUE(h.IsActive());  // not auto-killed
  h.Restart();
  EXPECT_FLOAT_EQ(x, 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 5);
  h.Rewind();
  EXPECT_FLOAT_EQ(x, 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 0);  // rewound tweens wait for Play
  h.Play();
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 5);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  h.SetEase(Ease::InQuad).Restart();  // calls on a killed tween do nothing
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, OnStartFiresOnTheFirstPlayedStepEvenAfterGoto) {
  int starts = 0;
  auto h = MoveX(10, 1).SetEase(Ease::Linear).OnStart([&] { ++starts; }).Pause();
  h.Goto(0.5f);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_EQ(starts, 0);
  h.Play();
  Step(0.25f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, ZeroDurationAndDelayedCall) {
  int calls = 0;
  MoveX(3, 0).OnComplete([&] { ++calls; });
  tweens.DelayedCall(0.75f, [&] { ++calls; });
  // A step of zero seconds is enough to finish a tween of zero duration, completion callback
  // included.
  Step(0.0f);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_EQ(calls, 1);
  Step(0.5f);
  EXPECT_EQ(calls, 1);
  Step(0.25f);
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
  Vec2 p{5, 5};
  float s = 1;
  engine::Random::Seed(11);
  tweens.Punch([&] { return p; }, [&](Vec2 v) { p = v; }, Vec2{0, 30}, 0.5f, 10, 1);
  tweens.Shake([&] { return s; }, [&](float v) { s = v; }, 1, 0.15f, 10, 90, true);
  Step(0.05f);
  EXPECT_NEAR(p.y, 35, 1e-4f);  // the first peak reaches the full punch
  EXPECT_NEAR(p.x, 5, 1e-6f);
  float maxOff = 0;
  // With the first 0.05 s these 57 frames make about the shake's full second. The 0.1 s step
  // afterwards passes the end whatever the rounding, and both values must then be back at their
  // starts.
  for (int i = 0; i < 57; ++i) {
    Step(1.0f / 60);
    maxOff = std::max(maxOff, std::fabs(s - 1));
  }
  EXPECT_GT(maxOff, 0.01f);
  EXPECT_LE(maxOff, 0.15f + 1e-5f);
  Step(0.1f);
  EXPECT_FLOAT_EQ(p.x, 5);
  EXPECT_FLOAT_EQ(p.y, 5);
  EXPECT_FLOAT_EQ(s, 1);
}

TEST_F(TweenTest, ShakeIsRepeatableWithTheSameSeed) {
  auto run = [](uint32_t seed) {
    TweenManager m;
    Vec3 v{1, 1, 1};
    // Seeded before Shake is called, so that random draws made at creation or later all follow
    // from the seed.
    engine::Random::Seed(seed);
    m.Shake([&] { return v; }, [&](Vec3 n) { v = n; }, 6, 0.15f, 2, 20, true)
        .SetLoops(-1, LoopType::Yoyo);
    std::vector<float> trace;
    for (int i = 0; i < 30; ++i) {
      m.Update(0.1f, 0.1f);
      trace.push_back(v.x);
      trace.push_back(v.y);
    }
    return trace;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4));
}

TEST_F(TweenTest, JumpAndBezier) {
  Vec2 j{0, 0};
  tweens.Jump([&] { return j; }, [&](Vec2 v) { j = v; }, Vec2{200, -100}, 100, 1, 0.3f)
      .SetEase(Ease::Linear);
  Vec3 b{0, 0, 0};
  tweens.Bezier([&] { return b; }, [&](Vec3 v) { b = v; },
                std::vector<Vec3>{{0, 10, -1}, {10, 10, -1}, {10, 0, 0}}, 0.3f)
      .SetEase(Ease::Linear);
  // Half-way, the cubic curve weighs its start and the three listed points by 1/8, 3/8, 3/8 and
  // 1/8: y is 3.75 + 3.75 = 7.5 and z is -0.75. The start is the present value of b and is not in
  // the list.
  Step(0.15f);
  EXPECT_NEAR(j.x, 100, 1e-3f);
  EXPECT_NEAR(j.y, -50 + 100, 1e-3f);  // half-way down plus the top of the hop
  EXPECT_NEAR(b.x, 5, 1e-4f);
  EXPECT_NEAR(b.y, 7.5f, 1e-4f);
  EXPECT_NEAR(b.z, -0.75f, 1e-4f);
  Step(0.15f);
  EXPECT_FLOAT_EQ(j.x, 200);
  EXPECT_FLOAT_EQ(j.y, -100);
  EXPECT_FLOAT_EQ(b.x, 10);
  EXPECT_FLOAT_EQ(b.y, 0);
}

TEST_F(TweenTest, HandleCycleIsBrokenWhenTheTweenDies) {
  // A callback capturing its own handle must not keep the tween alive forever.
  std::weak_ptr<Tween> watch;
  {
    // The block drops the local handle, leaving the copy inside the tween's own callback. The kill
    // must release the callbacks to break that loop; the zero step gives the manager one more
    // update to let go.
    auto h = MoveX(1, 0.1f);
    watch = h.Ptr();
    h.OnComplete([h] { (void)h.IsActive(); });
  }
  Step(0.2f);
  Step(0.0f);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
