#pragma once
// The lucky-wheel token on a letter cell: it grows in, settles in the cell's corner, and when its
// word is found swells and flies to the lucky-wheel button, its ring spinning one turn each time
// (speeding up over the first third and slowing down over the last).
#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"

class Turntable : public engine::Component {
 public:
  static constexpr engine::Vector2 Center{0.5f, 0.5f};
  static constexpr engine::Vector2 CornerPosition{53.5f, -49.5f};

  engine::GameObject* m_TurntableRect = nullptr;
  engine::GameObject* m_TurntableLoopRect = nullptr;  // the ring that spins
  // Where the token flies once it has left its cell (the cell may move or go meanwhile).
  engine::GameObject* m_FlightLayer = nullptr;
  float m_ShowMul = 1, m_TargetMul = 1, m_Time = 1, m_SpeedUpTime = 0, m_SpeedDownTime = 0, m_TurnSpeed = 0;

  // `mul` is the cell's size over 180; the play screen passes time 1.
  void Show(float mul, float time);
  void Find(engine::Vector2 endPos, float time, std::function<void()> OnComplete);
  void GetTime(float time);
  // The ring's speed factor `t` seconds into a turn.
  float SpeedFactor(float t) const;

  static Turntable* Build(engine::GameObject* cell);

 private:
  engine::Routine RingSpin();
  void StartRingSpin();
  engine::RoutineHandle m_Ring;
  float m_Mul = 1;
};
