/*
 * Checks how a sequence places tweens, callbacks, intervals and other sequences on one timeline
 * and plays them as a single tween. Children are made by the same manager and then handed to the
 * sequence, which from then on drives them and answers for them in counts and kills. Building
 * comes first, since additions are ignored once the sequence has started. The last part builds a
 * damped shake from many short moves and checks its timing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

using namespace engine::tween;

namespace {

class SequenceTest : public ::testing::Test {
 protected:
  void Step(float dt) { tweens.Update(dt, dt); }
  // Holds v by reference, so the float must outlive the tween. Linear is the default here to keep
  // part-way values easy to work out.
  TweenHandle Move(float& v, float end, float duration, Ease ease = Ease::Linear) {
    return tweens.To([&v] { return v; }, [&v](float n) { v = n; }, end, duration).SetEase(ease);
  }
  TweenManager tweens;
  float x = 0, y = 0, z = 0;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsReachExactValues) {
  std::vector<std::string> calls;
  auto seq = tweens.Sequence();
  // Append places a child at the present end, Join at the start of the last appended one, and
  // Insert at a given time. The insert at 0.25 ends before 2.5, so the duration stays put and the
  // final callback lands at 2.5.
  seq.Append(Move(x, 10, 1))                         // 0 .. 1
      .Join(Move(y, 5, 0.5f))                        // 0 .. 0.5
      .AppendInterval(0.5f)                          // 1 .. 1.5
      .Append(Move(x, 20, 1))                        // 1.5 .. 2.5
      .Insert(0.25f, Move(z, 1, 0.5f))               // 0.25 .. 0.75
      .InsertCallback(1.0f, [&] { calls.push_back("at 1"); })
      .AppendCallback([&] { calls.push_back("end"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

  Step(0.25f);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 2.5f);
  EXPECT_FLOAT_EQ(z, 0);
  Step(0.25f);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 5);
  EXPECT_FLOAT_EQ(z, 0.5f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(z, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"at 1"}));
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 10);  // the interval
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 15);  // the second move starts from where the first ended
  EXPECT_TRUE(seq.IsActive());
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 20);
  EXPECT_EQ(calls, (std::vector<std::string>{"at 1", "end"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, OneLargeStepPassesEveryChildInOrder) {
  std::vector<std::string> calls;
  auto seq = tweens.Sequence();
  // Both moves act on x, so the first must write its end value before the second reads its start.
  // The text "b start x=10" shows that this holds even when one update covers everything.
  seq.Append(Move(x, 10, 0.2f).OnComplete([&] { calls.push_back("a"); }))
      .AppendCallback([&] { calls.push_back("cb"); })
      .Append(Move(x, 30, 0.2f).OnStart([&] { calls.push_back("b start x=" + std::to_string(int(x))); }))
      .OnComplete([&] { calls.push_back("done"); });
  Step(5);
  EXPECT_FLOAT_EQ(x, 30);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "cb", "b start x=10", "done"}));
}

TEST_F(SequenceTest, ChildDelaysMoveThemOnTheTimeline) {
  auto seq = tweens.Sequence();
  // The delay counts as part of the child's length: x moves from 0.5 to 1.5 and y from 1.5 to 2.5.
  seq.Append(Move(x, 10, 1).SetDelay(0.5f)).Append(Move(y, 10, 1));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  Step(1);
  EXPECT_FLOAT_EQ(x, 5);
  Step(1);
  EXPECT_FLOAT_EQ(y, 5);
}

TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
  auto seq = tweens.Sequence();
  // The order of calls matters: the first move already sits at 0.5 when Join looks for its start,
  // so y at 1 s is half-way to 4.
  seq.Append(Move(x, 10, 1)).PrependInterval(0.5f).Join(Move(y, 4, 1));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  Step(1);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 2);  // joined with the shifted move
}

TEST_F(SequenceTest, NothingIsAddedOnceStartedAndChildrenAreNotTopLevel) {
  auto child = Move(x, 10, 1).SetId("child");
  auto seq = tweens.Sequence();
  seq.Append(child);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // the sequence only
  EXPECT_EQ(tweens.Kill("child"), 0);  // nested tweens go with their sequence
  Step(0.5f);
  // Ignored because the sequence has already been stepped, so the duration stays 1.
  seq.Append(Move(y, 10, 1));
  EXPECT_FLOAT_EQ(seq.Duration(), 1);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 10);
  // A tween already in a sequence cannot join another.
  auto a = Move(z, 1, 1);
  auto s1 = tweens.Sequence();
  auto s2 = tweens.Sequence();
  s1.Append(a);
  s2.Append(a);
  EXPECT_FLOAT_EQ(s1.Duration(), 1);
  EXPECT_FLOAT_EQ(s2.Duration(), 0);
}

TEST_F(SequenceTest, RestartLoopsReplayCallbacksAndYoyoRunsBack) {
  int atStart = 0, atEnd = 0;
  auto seq = tweens.Sequence();
  seq.InsertCallback(0, [&] { ++atStart; })
      .Append(Move(x, 10, 1))
      .AppendCallback([&] { ++atEnd; })
      .SetLoops(3, LoopType::Restart);
  Step(0.5f);
  EXPECT_EQ(atStart, 1);
  Step(1);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_EQ(atStart, 2);
  EXPECT_EQ(atEnd, 1);
  // Goes from 1.5 to 3 s, over the loop end at 2, so both callbacks of the third loop are counted
  // too.
  Step(1.5f);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_EQ(atStart, 3);
  EXPECT_EQ(atEnd, 3);

  auto yoyo = tweens.Sequence();
  // One pass lasts 2 s, so the way back runs from 2 to 4 s. At 3.5 s the timeline is back at 0.5,
  // with z undone and y half-way.
  yoyo.Append(Move(y, 10, 1)).Append(Move(z, 10, 1)).SetLoops(2, LoopType::Yoyo);
  Step(1.5f);
  EXPECT_FLOAT_EQ(y, 10);
  EXPECT_FLOAT_EQ(z, 5);
  Step(1);  // 0.5 s back from the end
  EXPECT_FLOAT_EQ(z, 5);
  EXPECT_FLOAT_EQ(y, 10);
  Step(1);
  EXPECT_FLOAT_EQ(z, 0);
  EXPECT_FLOAT_EQ(y, 5);
  Step(1);
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTest, NestedSequences) {
  auto inner = tweens.Sequence();
  inner.Append(Move(x, 10, 0.5f)).SetLoops(2, LoopType::Yoyo);
  auto outer = tweens.Sequence();
  // The inner sequence takes up both its loops, 2 * 0.5 = 1 s, so it plays from 0.5 to 1.5 and
  // turns back at 1.
  outer.Append(Move(y, 1, 0.5f)).Append(inner).Append(Move(z, 1, 0.5f));
  EXPECT_FLOAT_EQ(outer.Duration(), 2);
  Step(0.75f);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_FLOAT_EQ(x, 5);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 5);  // on the way back
  Step(0.75f);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(z, 1);
}

TEST_F(SequenceTest, SequenceEaseWarpsTheWholeTimeline) {
  auto seq = tweens.Sequence();
  seq.Append(Move(x, 10, 0.5f)).Append(Move(y, 10, 0.5f)).SetEase(Ease::InQuad);
  // InQuad maps half the time to 0.25 s on the timeline, half-way through the first move and
  // before the second.
  Step(0.5f);  // eased time 0.25
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 0);
  Step(0.5f);
  EXPECT_FLOAT_EQ(y, 10);
}

TEST_F(SequenceTest, DeadChildKillsTheSequenceSilently) {
  struct Box {
    float v = 0;
  };
  auto box = std::make_shared<Box>();
  Box* raw = box.get();
  int callbacks = 0;
  auto seq = tweens.Sequence();
  seq.Append(Move(x, 10, 1))
      .Append(tweens.To([raw] { return raw->v; }, [raw](float n) { raw->v = n; }, 5.0f, 1)
                  .SetTarget(raw, std::weak_ptr<const void>(box)))
      .AppendCallback([&] { ++callbacks; })
      .OnComplete([&] { ++callbacks; })
      .OnKill([&] { ++callbacks; });
  Step(0.5f);
  // The box goes while its own tween is still waiting for its turn, so the check must look at
  // children yet to start, not just the one playing.
  box.reset();
  Step(1);
  Step(1);
  EXPECT_FLOAT_EQ(x, 5);  // killed before the step that would have moved on
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRemainingTimeline) {
  std::vector<std::string> calls;
  tweens.Sequence()
      .Append(Move(x, 10, 1))
      .AppendCallback([&] { calls.push_back("cb"); })
      .Append(Move(y, 10, 1))
      .SetId("ShowOrCloseAni")
      .OnComplete([&] { calls.push_back("complete"); })
      .OnKill([&] { calls.push_back("kill"); });
  Step(0.5f);
  // Completing plays what is left of the timeline, callbacks included, rather than just writing
  // the end values.
  EXPECT_EQ(tweens.Kill("ShowOrCloseAni", true), 1);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"cb", "complete", "kill"}));
}

TEST_F(SequenceTest, CallbackOrderOfSequenceAndChildren) {
  std::vector<std::string> log;
  auto child = Move(x, 1, 1)
                   .OnStart([&] { log.push_back("child start"); })
                   .OnComplete([&] { log.push_back("child complete"); });
  tweens.Sequence()
      .Append(child)
      .OnStart([&] { log.push_back("start"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  Step(0.5f);
  Step(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "child start", "child complete", "step",
                                           "complete", "kill"}));
}

// The panel pattern: a scale with a fade inserted part-way, one completion at the end.
TEST_F(SequenceTest, PanelCloseShape) {
  // The fade runs from 0.2 to 0.3 s and so ends together with the scale. At 0.25 s OutQuad has
  // covered 0.75 of the way from 1 to 0, leaving 0.25.
  float scale = 1, alpha = 1;
  int closed = 0;
  tweens.Sequence()
      .Append(Move(scale, 0.3f, 0.3f, Ease::InBack))
      .Insert(0.2f, Move(alpha, 0, 0.1f, kDefaultEase))
      .OnComplete([&] { ++closed; });
  Step(0.2f);
  EXPECT_FLOAT_EQ(alpha, 1);
  Step(0.05f);
  EXPECT_NEAR(alpha, 0.25f, 1e-5f);  // OutQuad half-way
  EXPECT_EQ(closed, 0);
  Step(0.1f);
  EXPECT_FLOAT_EQ(alpha, 0);
  EXPECT_NEAR(scale, 0.3f, 1e-6f);
  EXPECT_EQ(closed, 1);
}

// Damped sideways shake: offsets shrinking by `weaken` each full step, half steps at the ends.
SequenceHandle ShakeX(TweenManager& m, float& x, float duration, float range, float weaken,
                      Callback onComplete) {
  // Read once, before any move is made, because all targets are absolute positions measured from
  // it.
  const float x0 = x;
  // Counts how many times the offset must shrink to reach 1 or less: for 40 and 0.6, log 40 /
  // log(1 / 0.6) is about 7.22, so 8. Eight full steps and two halves make k + 1 = 9 steps in all.
  // Needs range above 1 and weaken between 0 and 1, or the loop below would not end.
  const int k = static_cast<int>(std::ceil(std::log(range) / std::log(1 / weaken)));
  const float step = duration / static_cast<float>(k + 1);
  const float half = step / 2;
  auto move = [&](float to, float d) {
    // Capturing the reference x binds to the caller's float, so the tweens may run after this
    // function returns, as long as that float lives.
    return m.To([&x] { return x; }, [&x](float v) { x = v; }, to, d);
  };
  // Held paused until the pieces and the completion callback are in place; Play at the end
  // releases it.
  auto seq = m.Sequence().Pause();
  float offset = range;
  seq.Append(move(x0 + offset, half));
  while (std::fabs(offset) > 1) {
    offset = -offset * weaken;
    seq.Append(move(x0 + offset, step));
  }
  // The last half step returns to x0 itself, so no leftover offset remains.
  seq.Append(move(x0, half)).OnComplete(std::move(onComplete)).Play();
  return seq;
}

TEST_F(SequenceTest, DampedShakeTotalsItsDurationAndHitsEachOffset) {
  x = 100;
  int done = 0;
  auto seq = ShakeX(tweens, x, 0.64f, 40, 0.6f, [&] { ++done; });
  EXPECT_NEAR(seq.Duration(), 0.64f, 1e-6f);
  const float step = 0.64f / 9;
  // Each offset is the one before times -0.6, and the last is the first one below 1 in size.
  const float offsets[] = {40, -24, 14.4f, -8.64f, 5.184f, -3.1104f, 1.86624f, -1.119744f,
                           0.6718464f};
  Step(step / 2);
  EXPECT_NEAR(x, 100 + offsets[0], 1e-4f);
  for (int i = 1; i < 9; ++i) {
    Step(step);
    EXPECT_NEAR(x, 100 + offsets[i], 1e-3f) << "offset " << i;
  }
  EXPECT_EQ(done, 0);
  Step(step / 2);
  EXPECT_FLOAT_EQ(x, 100);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, DampedShakeAtFrameRateEndsAfterThirtyNineFrames) {
  int done = 0;
  ShakeX(tweens, x, 0.64f, 40, 0.6f, [&] { ++done; });
  int frames = 0;
  // The bound of 100 keeps a shake that never completes from hanging the test.
  while (!done && frames < 100) {
    Step(1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 39);  // ceil(0.64 * 60)
  EXPECT_FLOAT_EQ(x, 0);
}

}  // namespace
