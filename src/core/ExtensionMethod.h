#pragma once
// Small conveniences for scene objects, callbacks, shake animations, lists of texts and colours.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// A colour as four floats in 0..1; IsSameColor also takes any type with r, g, b, a members.
struct ColorRGBA {
  float r = 0, g = 0, b = 0, a = 0;
};

class ExtensionMethod {
 public:
  // Changes the object's own active flag only when it differs, so a no-op fires no
  // enable/disable notifications.
  static void SafeSetActive(engine::GameObject* gameObject, bool active);

  // Waits `delaySeconds` of game time on `behaviour`, then calls `action`; the handle stops it.
  static engine::RoutineHandle DelayToInvoke(engine::Component* behaviour, std::function<void()> action,
                                             float delaySeconds);

  // Damped uniform-scale pulse around the current scale; plays only when needPlay.
  static engine::tween::SequenceHandle DoShakeScale(engine::GameObject* transform, float duration, float range,
                                                    float weaken, std::function<void()> onComplete = nullptr,
                                                    bool needPlay = true);

  // Calls the action when it is present (a null std::function or function pointer is skipped).
  template <typename F, typename... Args>
  static void SafeInvoke(const F& action, Args&&... args) {
    if constexpr (std::is_constructible_v<bool, const F&>) {
      if (!static_cast<bool>(action)) return;
    }
    action(std::forward<Args>(args)...);
  }

  // Unbiased in-place shuffle with its own time-seeded generator.
  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    auto& gen = ShuffleGenerator();
    for (size_t n = list.size(); n > 1; --n) {
      std::uniform_int_distribution<size_t> pick(0, n - 1);
      using std::swap;
      swap(list[pick(gen)], list[n - 1]);
    }
  }

  // Sorts by Compare: ascending when isForward, descending otherwise.
  static void Sort(std::vector<std::string>& list, bool isForward);
  // The longer text is greater; equal lengths compare by the first differing 16-bit unit.
  // Returns -1, 0 or 1.
  static int Compare(const std::string& s1, const std::string& s2);
  // Total length in 16-bit units, plus one space between neighbours when addSpace.
  static int Total(const std::vector<std::string>& list, bool addSpace);

  template <typename C>
  static bool IsSameColor(const C& color, const C& otherColor) {
    const double dr = color.r - otherColor.r, dg = color.g - otherColor.g;
    const double db = color.b - otherColor.b, da = color.a - otherColor.a;
    return std::sqrt(dr * dr + dg * dg + db * db + da * da) < 0.0039;
  }

 private:
  static std::mt19937& ShuffleGenerator();
  static engine::Routine DelayRoutine(std::function<void()> action, float delaySeconds);
};

// Horizontal damped shake of the object's anchored x: out by `range`, then back and forth, each
// swing `weaken` times the last, until a swing is no more than one unit; then home. Returned
// already playing. A `weaken` outside (0, 1) just goes out once and back.
engine::tween::SequenceHandle DoShakeLocalPosX(engine::GameObject* transform, float duration, float range,
                                               float weaken, std::function<void()> onComplete = nullptr);
