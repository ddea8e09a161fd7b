/*
 * Animates the token with a tween sequence for its place and size and a coroutine for its ring,
 * both timed by the thirds that GetTime computes. Show also stores the cell's scale, which Find
 * needs to keep sizes right on screen, so Show comes first. Each of the two kills the token's
 * running tweens and restarts the ring, so a Find during a Show takes over from it.
 */
#include "rewards/Turntable.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/UiBuild.h"

using namespace engine;

// m_SpeedDownTime is the moment slowing begins, not a length. The two ramps average half speed, so
// a turn covers as much as two thirds of the time at full speed. For time 3 the speed is 180
// degrees a second, and the thirds give 90 + 180 + 90 = 360.
void Turntable::GetTime(float time) {
  m_Time = time;
  m_SpeedUpTime = time / 3;
  m_SpeedDownTime = time - time / 3;
  m_TurnSpeed = m_SpeedDownTime > 0 ? 360 / m_SpeedDownTime : 0;
}

float Turntable::SpeedFactor(float t) const {
  if (t < m_SpeedUpTime) return m_SpeedUpTime > 0 ? t / m_SpeedUpTime : 1;
  if (t < m_SpeedDownTime) return 1;
  const float tail = m_Time - m_SpeedDownTime;
  return tail > 0 ? std::max(0.0f, (m_Time - t) / tail) : 0;
}

void Turntable::Show(float mul, float time) {
  GetTime(time);
  m_Mul = mul > 0 ? mul : 1;
  // Dividing by the cell's scale cancels it: with mul 0.5 these are 3 and 2, which look like 1.5
  // and 1 on screen.
  m_ShowMul = 1.5f / m_Mul;
  m_TargetMul = 1 / m_Mul;
  GameObject* token = m_TurntableRect ? m_TurntableRect : gameObject();
  if (m_TurntableLoopRect) {
    m_TurntableLoopRect->rect().localRotationZ = 0;
    m_TurntableLoopRect->rect().localScale = {1, 1, 1};
  }
  RectTransform& r = token->rect();
  r.localRotationZ = 0;
  r.pivot = r.anchorMin = r.anchorMax = Center;
  r.anchoredPosition = {0, 0};
  r.localScale = {0, 0, 0};
  DOKill(token);
  auto seq = DOSequence(token);
  seq.Append(DOScale(token, 2.0f, m_SpeedUpTime));
  // For time 1 the token grows for a third, holds for a third, then shrinks and moves to the
  // corner together.
  seq.AppendInterval(m_SpeedDownTime - m_SpeedUpTime);
  seq.Append(DOScale(token, 0.5f, time - m_SpeedDownTime));
  seq.Join(DOAnchorPos(token, CornerPosition, time - m_SpeedDownTime));
  StartRingSpin();
}

void Turntable::Find(Vector2 endPos, float time, std::function<void()> OnComplete) {
  GetTime(time);
  GameObject* token = m_TurntableRect ? m_TurntableRect : gameObject();
  DOKill(token);
  auto seq = DOSequence(token);
  seq.Append(DOAnchorPos(token, {0, 0}, m_SpeedUpTime));
  seq.Join(DOScale(token, m_ShowMul, m_SpeedUpTime));
  seq.AppendInterval(m_SpeedDownTime - m_SpeedUpTime);
  Ref<Turntable> self(this);
  const float mul = m_Mul;
  seq.AppendCallback([self, token, mul] {
    // Off the cell before the long flight, keeping its place and size on screen.
    if (!self || !self->m_FlightLayer) return;
    // Read before the parent changes and written back after it, since local values mean something
    // else under the new parent.
    const Vector2 at = token->WorldPosition();
    const float s = token->rect().localScale.x * mul;
    token->SetParent(self->m_FlightLayer);
    token->SetWorldPosition(at);
    token->rect().localScale = {s, s, s};
  });
  const float tail = time - m_SpeedDownTime;
  seq.Append(DOMove(token, endPos, tail).SetEase(Ease::InQuad));
  // The end size is chosen now, so m_FlightLayer has to be set before Find is called. On the layer
  // it is 1; inside the cell it is 1 / mul.
  auto shrink = Tweens().To([token] { return token->rect().localScale.x; },
                            [token](float v) { token->rect().localScale = {v, v, v}; },
                            m_FlightLayer ? m_TargetMul * mul : m_TargetMul, tail);
  seq.Join(detail::Bind(shrink, token));
  seq.OnComplete([OnComplete = std::move(OnComplete)] {
    if (OnComplete) OnComplete();
  });
  StartRingSpin();
}

void Turntable::StartRingSpin() {
  if (!m_TurntableLoopRect) return;
  // Two routines at once would both turn the ring.
  StopCoroutine(m_Ring);
  m_Ring = StartCoroutine(RingSpin());
}

Routine Turntable::RingSpin() {
  float t = 0;
  while (t < m_Time) {
    co_await NextFrame();
    const float dt = Time::deltaTime();
    t += dt;
    if (m_TurntableLoopRect) m_TurntableLoopRect->rect().localRotationZ -= SpeedFactor(t) * m_TurnSpeed * dt;
  }
  // Frame steps only add up to about 360, so the angle is set exactly at the end.
  if (m_TurntableLoopRect) m_TurntableLoopRect->rect().localRotationZ = 0;
}

Turntable* Turntable::Build(GameObject* cell) {
  using namespace UiBuild;
  GameObject* token = Node("Turntable", cell, {0, 0}, {92, 92});
  GameObject* ring = Node("LoopRect", token, {0, 0}, {104, 104});
  Image* glow = AddImage(ring, Color(1, 1, 1, 0.5f), ImageShape::Circle);
  glow->raycastTarget = false;
  // Off centre, so that the turning of a round ring can be seen.
  GameObject* bulb = Node("Spark", ring, {0, 50}, {16, 16});
  AddImage(bulb, Color(1.0f, 0.95f, 0.6f), ImageShape::Circle)->raycastTarget = false;
  GameObject* face = Node("Face", token, {0, 0}, {92, 92});
  AddSprite(face, "ui/wheel_token.png")->raycastTarget = false;
  auto* t = token->AddComponent<Turntable>();
  t->m_TurntableRect = token;
  t->m_TurntableLoopRect = ring;
  return t;
}
