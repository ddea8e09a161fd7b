/*
 * Starts tweens that read and write one property of a scene object, canvas group or graphic. The
 * tween helpers hand the shared manager a getter and a setter, then pass the handle through
 * detail::Bind, which names the GameObject as target and adds a lifetime check. The lambdas hold
 * raw pointers, so that check is what keeps them off a destroyed object, and a new helper must
 * bind its handle too. Tweens on the same property compete, since each writes it directly.
 */
#pragma once
// Tweens bound to scene objects: they die with their object and never touch it afterwards.
//
//   DOScale(cell, 1.2f, 0.15f).SetEase(Ease::OutBack);
//   DOAnchorPos(panel, {0, -200}, 0.3f).SetId("GameOpenAni");
//   DOKill(cell);
#include "engine/Object.h"
#include "engine/Ui.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tween::Ease;
using tween::LoopType;
using tween::SequenceHandle;
using tween::TweenHandle;

inline tween::TweenManager& Tweens() { return tween::TweenManager::Instance(); }

namespace detail {
// Binds a tween to an object's lifetime: killed by DOKill(object), silent once it is destroyed.
template <class H>
H& Bind(H& handle, const GameObject* object) {
  // The object must not be null, as its token is read here. The token is held weakly so that a
  // tween does not prolong its life; the check fails once the token is gone, or while something
  // else still holds it but it is marked dead.
  std::weak_ptr<Lifetime> life = object->LifetimeToken();
  handle.SetTarget(object, [life] {
    auto l = life.lock();
    return l && l->alive;
  });
  // The helpers return by value, so their local handle is copied out before it goes out of scope.
  return handle;
}
}  // namespace detail

// Moves the anchored position.
inline TweenHandle DOAnchorPos(GameObject* o, Vector2 end, float duration) {
  auto h = Tweens().To([o] { return o->rect().anchoredPosition; }, [o](Vector2 v) { o->rect().anchoredPosition = v; },
                       end, duration);
  return detail::Bind(h, o);
}
// Writes x alone, so it can run beside DOAnchorPosY on the same object; DOAnchorPos writes both
// axes and would compete with either.
inline TweenHandle DOAnchorPosX(GameObject* o, float x, float duration) {
  auto h = Tweens().To([o] { return o->rect().anchoredPosition.x; }, [o](float v) { o->rect().anchoredPosition.x = v; },
                       x, duration);
  return detail::Bind(h, o);
}
inline TweenHandle DOAnchorPosY(GameObject* o, float y, float duration) {
  auto h = Tweens().To([o] { return o->rect().anchoredPosition.y; }, [o](float v) { o->rect().anchoredPosition.y = v; },
                       y, duration);
  return detail::Bind(h, o);
}
// Moves the pivot to a world position.
inline TweenHandle DOMove(GameObject* o, Vector2 worldEnd, float duration) {
  // Getter and setter both use world space, so the end is not relative to the parent as an
  // anchored position is.
  auto h = Tweens().To([o] { return o->WorldPosition(); }, [o](Vector2 v) { o->SetWorldPosition(v); }, worldEnd,
                       duration);
  return detail::Bind(h, o);
}
inline TweenHandle DOScale(GameObject* o, Vector3 end, float duration) {
  auto h = Tweens().To([o] { return o->rect().localScale; }, [o](Vector3 v) { o->rect().localScale = v; }, end,
                       duration);
  return detail::Bind(h, o);
}
// Scales z along with x and y: 1.2 becomes {1.2, 1.2, 1.2}.
inline TweenHandle DOScale(GameObject* o, float end, float duration) { return DOScale(o, Vector3{end, end, end}, duration); }
inline TweenHandle DOScaleX(GameObject* o, float end, float duration) {
  auto h = Tweens().To([o] { return o->rect().localScale.x; }, [o](float v) { o->rect().localScale.x = v; }, end,
                       duration);
  return detail::Bind(h, o);
}
// The angle is passed on as a plain float with no wrapping here: going from 350 to 10 is a change
// of -340 degrees, not +20.
inline TweenHandle DOLocalRotateZ(GameObject* o, float degrees, float duration) {
  auto h = Tweens().To([o] { return o->rect().localRotationZ; }, [o](float v) { o->rect().localRotationZ = v; },
                       degrees, duration);
  return detail::Bind(h, o);
}
inline TweenHandle DOSize(GameObject* o, Vector2 end, float duration) {
  auto h = Tweens().To([o] { return o->rect().sizeDelta; }, [o](Vector2 v) { o->rect().sizeDelta = v; }, end, duration);
  return detail::Bind(h, o);
}
// Fades a canvas group.
inline TweenHandle DOFade(CanvasGroup* g, float end, float duration) {
  auto h = Tweens().To([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, end, duration);
  // The target is the owning object, so DOKill on that object also ends the fade. The lifetime
  // check covers the object and not the group itself, so the group must stay on it while the tween
  // runs.
  return detail::Bind(h, g->gameObject());
}
// Fades or tints a graphic (image or text).
inline TweenHandle DOFade(Graphic* g, float end, float duration) {
  auto h = Tweens().To([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, end, duration);
  return detail::Bind(h, g->gameObject());
}
// Writes all four channels, alpha included, so it competes with a DOFade on the same graphic.
inline TweenHandle DOColor(Graphic* g, Color end, float duration) {
  auto h = Tweens().To([g] { return g->color; }, [g](Color v) { g->color = v; }, end, duration);
  return detail::Bind(h, g->gameObject());
}
// Drives the whole localScale, as DOScale does. Calling DOKill first clears a running scale tween,
// but it ends the object's moves and fades as well.
inline TweenHandle DOPunchScale(GameObject* o, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1) {
  auto h = Tweens().Punch([o] { return o->rect().localScale; }, [o](Vector3 v) { o->rect().localScale = v; }, punch,
                          duration, vibrato, elasticity);
  return detail::Bind(h, o);
}
inline TweenHandle DOPunchAnchorPos(GameObject* o, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1) {
  auto h = Tweens().Punch([o] { return o->rect().anchoredPosition; }, [o](Vector2 v) { o->rect().anchoredPosition = v; },
                          punch, duration, vibrato, elasticity);
  return detail::Bind(h, o);
}
inline TweenHandle DOPunchRotation(GameObject* o, float degrees, float duration, int vibrato = 10, float elasticity = 1) {
  auto h = Tweens().Punch([o] { return o->rect().localRotationZ; }, [o](float v) { o->rect().localRotationZ = v; },
                          degrees, duration, vibrato, elasticity);
  return detail::Bind(h, o);
}
// Duration comes before strength here, while the punch helpers take the amount first. In
// DOPunchRotation and both shakes the two are neighbouring floats, so swapping them still
// compiles.
inline TweenHandle DOShakeAnchorPos(GameObject* o, float duration, float strength, int vibrato = 10, float randomness = 90) {
  auto h = Tweens().Shake([o] { return o->rect().anchoredPosition; }, [o](Vector2 v) { o->rect().anchoredPosition = v; },
                          duration, strength, vibrato, randomness);
  return detail::Bind(h, o);
}
inline TweenHandle DOShakeScale(GameObject* o, float duration, float strength, int vibrato = 10, float randomness = 90) {
  auto h = Tweens().Shake([o] { return o->rect().localScale; }, [o](Vector3 v) { o->rect().localScale = v; }, duration,
                          strength, vibrato, randomness);
  return detail::Bind(h, o);
}
inline TweenHandle DOJumpAnchorPos(GameObject* o, Vector2 end, float power, int jumps, float duration) {
  auto h = Tweens().Jump([o] { return o->rect().anchoredPosition; }, [o](Vector2 v) { o->rect().anchoredPosition = v; },
                         end, power, jumps, duration);
  return detail::Bind(h, o);
}
// Follows cubic curves in world space: points = (control 1, control 2, end) per curve.
inline TweenHandle DOPath(GameObject* o, const std::vector<Vector2>& points, float duration) {
  // The list holds three points per curve and leaves out the start, which the getter supplies. Two
  // curves take six points: control, control, end, control, control, end.
  auto h = Tweens().Bezier([o] { return o->WorldPosition(); }, [o](Vector2 v) { o->SetWorldPosition(v); }, points,
                           duration);
  return detail::Bind(h, o);
}
// A sequence bound to an object.
inline SequenceHandle DOSequence(GameObject* o) {
  // The binding covers the sequence's own handle; tweens made by the helpers above carry a binding
  // to their own object.
  auto s = Tweens().Sequence();
  return detail::Bind(s, o);
}
// Kills every tween bound to the object (optionally jumping them to their end).
inline int DOKill(const GameObject* o, bool complete = false) { return Tweens().KillTarget(o, complete); }

}  // namespace engine
