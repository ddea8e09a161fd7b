/*
 * Compares the wheel's rotation with that of the last frame and, when a peg was crossed and sound
 * is on, plays one tick and flicks the needle.
 */
#include "rewards/TurntableNeedle.h"

#include <cmath>
#include <cstdlib>

#include "engine/Tweens.h"
#include "services/audio/AudioModule.h"

using namespace engine;

int TurntableNeedle::PegsBetween(float fromDegrees, float toDegrees) {
  // Floor keeps slots apart below zero, where truncation would merge two: 10 falls in slot -1 and
  // 30 in slot 0, one peg apart.
  auto slot = [](float r) { return static_cast<int>(std::floor((r - FirstPeg) / PegSpacing)); };
  return std::abs(slot(toDegrees) - slot(fromDegrees));
}

void TurntableNeedle::SetAudioState(bool State) {
  IsCanAudio = State;
  if (m_Wheel) m_LastRotation = m_Wheel->rect().localRotationZ;
}

void TurntableNeedle::LateUpdate() {
  if (!m_Wheel) return;
  const float now = m_Wheel->rect().localRotationZ;
  const int pegs = PegsBetween(m_LastRotation, now);
  const bool clockwise = now < m_LastRotation;
  // Stored even while silent, so pegs passed then are not counted later.
  m_LastRotation = now;
  if (!IsCanAudio || pegs == 0) return;
  // One tick a frame however many pegs passed: at full speed they blur into one rattle.
  Ticks += pegs;
  AudioModule::Instance().PlayAudioEffect("luckyplaterotate");
  GameObject* o = gameObject();
  DOKill(o);
  o->rect().localRotationZ = clockwise ? 14.0f : -14.0f;
  DOLocalRotateZ(o, 0, 0.12f).SetEase(Ease::OutQuad);
}
