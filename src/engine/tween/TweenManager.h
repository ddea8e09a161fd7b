#pragma once
// Owns every running tween and advances them once per frame.
//
// The game uses the shared Instance(); tests may create their own manager. Tweens created during
// Update() start on the next one; killing (or a global Clear) during Update() is safe, and
// callbacks may create and kill tweens. A step costs no allocation once storage has grown.
//
//   auto& tweens = TweenManager::Instance();
//   tweens.To([&] { return rect.anchoredPosition; }, [&](Vector2 p) { rect.anchoredPosition = p; },
//             Vector2{0, 240}, 0.3f)
//       .SetEase(Ease::OutBack).SetId("ExtraOpenAni").SetTarget(&rect, [ref] { return ref.Alive(); });
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/TweenValues.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

// The value type a getter returns.
template <class G>
using ValueOf = std::decay_t<std::invoke_result_t<G&>>;

class TweenManager {
 public:
  static TweenManager& Instance();

  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // ---- creation (every tween plays at once unless paused) ----
  template <class G, class S>
  TweenHandle To(G getter, S setter, const ValueOf<G>& end, float duration) {
    using T = ValueOf<G>;
    return Add(Make(std::move(getter), std::move(setter), ValueTraits<T>::ToValues(end), duration));
  }

  // Out to start + punch and back, swinging `vibrato` times per second. Linear by default.
  template <class G, class S>
  TweenHandle Punch(G getter, S setter, const ValueOf<G>& punch, float duration, int vibrato = 10,
                    float elasticity = 1) {
    auto t = Make(std::move(getter), std::move(setter), ValueTraits<ValueOf<G>>::ToValues(punch),
                  duration);
    t->MakePunch(vibrato, elasticity);
    t->SetEase(Ease::Linear);
    return Add(std::move(t));
  }

  // Random shake around the start, back to it at the end. Uses engine::Random. Linear by default.
  template <class G, class S>
  TweenHandle Shake(G getter, S setter, float duration, const ValueOf<G>& strength,
                    int vibrato = 10, float randomness = 90, bool fadeOut = true) {
    auto t = Make(std::move(getter), std::move(setter),
                  ValueTraits<ValueOf<G>>::ToValues(strength), duration);
    t->MakeShake(vibrato, randomness, fadeOut);
    t->SetEase(Ease::Linear);
    return Add(std::move(t));
  }

  // The same strength on every component.
  template <class G, class S>
    requires(!std::is_arithmetic_v<ValueOf<G>>)
  TweenHandle Shake(G getter, S setter, float duration, float strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true) {
    ValueOf<G> uniform = ValueTraits<ValueOf<G>>::FromValues(
        Filled(ValueTraits<ValueOf<G>>::kCount, strength));
    return Shake(std::move(getter), std::move(setter), duration, uniform, vibrato, randomness,
                 fadeOut);
  }

  // Moves to `end` while hopping `jumps` times, `power` high on the second component (y).
  template <class G, class S>
  TweenHandle Jump(G getter, S setter, const ValueOf<G>& end, float power, int jumps,
                   float duration) {
    auto t = Make(std::move(getter), std::move(setter), ValueTraits<ValueOf<G>>::ToValues(end),
                  duration);
    t->MakeJump(power, jumps);
    return Add(std::move(t));
  }

  // Follows cubic curves from the current value: `points` = (control 1, control 2, end) per curve.
  template <class G, class S>
  TweenHandle Bezier(G getter, S setter, const std::vector<ValueOf<G>>& points, float duration) {
    using T = ValueOf<G>;
    std::vector<Values> values;
    values.reserve(points.size());
    for (const T& p : points) values.push_back(ValueTraits<T>::ToValues(p));
    auto t = Make(std::move(getter), std::move(setter), ValueTraits<T>::ToValues(T{}), duration);
    t->MakeBezier(std::move(values));
    return Add(std::move(t));
  }

  // Counts from `from` to `to`, handing every step's value to `onValue` (ints rounded).
  TweenHandle Number(float from, float to, float duration, std::function<void(float)> onValue);
  TweenHandle Number(int from, int to, float duration, std::function<void(int)> onValue);

  SequenceHandle Sequence();
  // Calls `callback` after `delay` seconds.
  TweenHandle DelayedCall(float delay, Callback callback);
  // Registers a tween made elsewhere.
  TweenHandle Add(std::shared_ptr<Tween> tween);

  // ---- per frame ----
  void Update(float scaledDelta, float unscaledDelta);

  // ---- kill and query (top-level tweens; nested ones go with their sequence) ----
  int Kill(std::string_view id, bool complete = false);
  int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
  int Kill(int id, bool complete = false);
  int KillTarget(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  // Kills everything without callbacks and gives back the storage (scene changes).
  void Clear();

  bool IsTweening(std::string_view id, bool playingOnly = false) const;
  bool IsTweening(const char* id, bool playingOnly = false) const {
    return IsTweening(std::string_view(id), playingOnly);
  }
  bool IsTweening(int id, bool playingOnly = false) const;
  bool IsTweeningTarget(const void* target, bool playingOnly = false) const;
  // Tweens alive and not killed (created ones included before their first step).
  int ActiveCount() const;

 private:
  template <class G, class S>
  static std::shared_ptr<ValueTween> Make(G getter, S setter, const Values& end, float duration) {
    using T = ValueOf<G>;
    ValueTween::Getter get = [g = std::move(getter)]() mutable {
      return ValueTraits<T>::ToValues(g());
    };
    ValueTween::Setter set = [s = std::move(setter)](const Values& v) mutable {
      s(ValueTraits<T>::FromValues(v));
    };
    return std::make_shared<ValueTween>(std::move(get), std::move(set), end, duration);
  }

  template <class Match>
  int KillWhere(Match match, bool complete);
  template <class Match>
  bool AnyWhere(Match match, bool playingOnly) const;
  void Compact();

  std::vector<std::shared_ptr<Tween>> m_active;
  std::vector<std::shared_ptr<Tween>> m_pending;  // created since the last step began
  bool m_updating = false;
  bool m_resetStorage = false;
};

}  // namespace engine::tween
