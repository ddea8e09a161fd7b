#pragma once
// The wheel's pointer: while sounding, it ticks "luckyplaterotate" once for every peg of the
// wheel that passes under it, and flicks aside as the peg hits it.
#include "engine/Object.h"

class TurntableNeedle : public engine::Component {
 public:
  static constexpr float PegSpacing = 45, FirstPeg = 22.5f;  // the pegs sit between the cells

  bool IsCanAudio = false;
  engine::GameObject* m_Wheel = nullptr;  // the turning disc whose pegs pass
  int Ticks = 0;                          // pegs heard since the panel opened

  void SetAudioState(bool State);
  void LateUpdate() override;
  // How many pegs lie between two wheel rotations (degrees, either way).
  static int PegsBetween(float fromDegrees, float toDegrees);

 private:
  float m_LastRotation = 0;
};
