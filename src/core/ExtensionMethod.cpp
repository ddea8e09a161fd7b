/*
 * Gathers small helpers for strings, random numbers, delayed calls and shake animations. String
 * ordering and totals count UTF-16 units rather than UTF-8 bytes. Both shakes build a paused
 * sequence that swings out, alternates with shrinking strength and returns to the starting value,
 * but one multiplies its offset by the damping value while the other subtracts it.
 */
#include "core/ExtensionMethod.h"

#include <chrono>

#include "core/Utf16.h"
#include "engine/Tweens.h"

std::mt19937& ExtensionMethod::ShuffleGenerator() {
  // Seeded once per thread, on first use. Each thread has its own generator, so no lock is needed
  // as long as the reference stays on that thread.
  thread_local std::mt19937 gen(
      static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return gen;
}

void ExtensionMethod::Sort(std::vector<std::string>& list, bool isForward) {
  std::stable_sort(list.begin(), list.end(), [isForward](const std::string& a, const std::string& b) {
    return isForward ? Compare(a, b) < 0 : Compare(a, b) > 0;
  });
}

// Length decides first, then the first differing unit, so "b" sorts before "aa" and "9" before
// "10".
int ExtensionMethod::Compare(const std::string& s1, const std::string& s2) {
  const std::u16string a = Utf16::FromUtf8(s1), b = Utf16::FromUtf8(s2);
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

int ExtensionMethod::Total(const std::vector<std::string>& list, bool addSpace) {
  int total = 0;
  for (const auto& s : list) total += static_cast<int>(Utf16::Length(s));
  // Spaces go between items, so an empty list has none.
  if (addSpace && !list.empty()) total += static_cast<int>(list.size()) - 1;
  return total;
}

engine::tween::SequenceHandle DoShakeLocalPosX(engine::GameObject* transform, float duration, float range,
                                               float weaken, std::function<void()> onComplete) {
  if (!transform) return {};
  const float x0 = transform->rect().anchoredPosition.x;
  // With weaken at 1 or more the offset would never shrink to 1 and the loop below would not end.
  // Undamped calls just move out and back.
  const bool damped = weaken > 0 && weaken < 1 && range > 1;
  // Counts the swings until the offset is at most 1. Range 10 with weaken 0.5 gives 4 (-5, 2.5,
  // -1.25, 0.625); four steps plus the two halves fill the duration.
  int k = damped ? static_cast<int>(std::ceil(std::log(range) / std::log(1.0f / weaken))) : 0;
  if (k < 0) k = 0;
  const float step = duration / static_cast<float>(k + 1);
  const float half = step / 2;
  auto seq = engine::DOSequence(transform).Pause();
  seq.Append(engine::DOAnchorPosX(transform, x0 + range, half));
  float offset = range;
  while (damped && std::fabs(offset) > 1) {
    offset = -offset * weaken;
    seq.Append(engine::DOAnchorPosX(transform, x0 + offset, step));
  }
  seq.Append(engine::DOAnchorPosX(transform, x0, half));
  if (onComplete) seq.OnComplete(std::move(onComplete));
  seq.Play();
  return seq;
}

void ExtensionMethod::SafeSetActive(engine::GameObject* gameObject, bool active) {
  if (gameObject && gameObject->activeSelf() != active) gameObject->SetActive(active);
}

// The action is taken by value so that it lives in the coroutine frame across the wait; a
// reference could dangle by then.
engine::Routine ExtensionMethod::DelayRoutine(std::function<void()> action, float delaySeconds) {
  co_await engine::Wait(delaySeconds);
  SafeInvoke(action);
}

engine::RoutineHandle ExtensionMethod::DelayToInvoke(engine::Component* behaviour, std::function<void()> action,
                                                     float delaySeconds) {
  if (!behaviour) return {};
  return behaviour->StartCoroutine(DelayRoutine(std::move(action), delaySeconds));
}

namespace {
// Enough swings for any sane damping; stops a bad argument from building an endless sequence.
constexpr int kMaxShakeSwings = 64;
}  // namespace

engine::tween::SequenceHandle ExtensionMethod::DoShakeScale(engine::GameObject* transform, float duration,
                                                            float range, float weaken,
                                                            std::function<void()> onComplete, bool needPlay) {
  using namespace engine;
  // No target means an empty handle, and onComplete is not called.
  if (!transform) return {};
  const Vector3 s0 = transform->rect().localScale;
  // The distance from 1 sets the swing count; a factor below 1 shrinks first.
  int k = weaken > 0 ? static_cast<int>(std::ceil(std::fabs(range - 1) / weaken)) : 0;
  const float step = duration / static_cast<float>(k + 1);
  const float half = step / 2;

  auto seq = DOSequence(transform).Pause();
  seq.Append(DOScale(transform, s0 * range, half));
  for (int swing = 0; weaken > 0 && weaken <= std::fabs(1 - range) && swing < kMaxShakeSwings; ++swing) {
    const float mirrored = 2 - range;
    // Mirrors the factor around 1, then moves it toward 1 by weaken. Range 1.5 with weaken 0.25
    // goes to 0.75, then 1.0, and stops.
    range = mirrored < 1 ? mirrored + weaken : mirrored - weaken;
    seq.Append(DOScale(transform, s0 * range, step));
  }
  seq.Append(DOScale(transform, s0, half));
  if (onComplete) seq.OnComplete(std::move(onComplete));
  // With needPlay false the sequence is returned paused, and the caller has to start it.
  if (needPlay) seq.Play();
  return seq;
}
