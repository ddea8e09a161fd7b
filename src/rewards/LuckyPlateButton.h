#pragma once
// The play screen's lucky-wheel button: hidden without spins, a number badge for 1 or 2, the
// full badge at 3. Its icon spins now and then (a 3-second spin, then 30 seconds' rest) while
// spins are held; a tap opens the wheel.
#include "core/EventInfo.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

class ButtonTouchEffect;

class LuckyPlateButton : public engine::Component {
 public:
  static constexpr float SpinTime = 3, SpeedUpTime = 0.8f, SpeedDownTime = 2.2f, TurnSpeed = 327.2727f, PauseTime = 30;
  static constexpr const char* NoSpinMessage = "You need to collect spin item to open lucky box.";

  engine::GameObject* m_Face = nullptr;  // everything shown; hidden at 0 spins
  ButtonTouchEffect* m_Btn = nullptr;
  engine::GameObject* m_Image = nullptr;
  engine::GameObject* m_LuckyRect = nullptr;  // what spins
  engine::GameObject* m_LuckyPlateFull = nullptr;
  engine::GameObject* m_LuckyPlateNum = nullptr;
  engine::Text* m_LuckyPlateText = nullptr;
  bool m_IsPlayAni = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateLuckyPlateNum(EventInfo& info);
  void UpdateLuckyPlateNum();
  void PlayLuckyAni(bool isWaitFirst);
  void StopLuckyAni();
  void ClickLucky();
  void OnTurntableClose(EventInfo& info);
  // The speed factor `t` seconds into an idle spin.
  static float SpeedFactor(float t);

  // The button (its face hidden until a spin is held) under `parent`.
  static LuckyPlateButton* Build(engine::GameObject* parent);

 private:
  engine::Routine IdleLoop(bool isWaitFirst);
  engine::Routine SpinOnce();
  engine::RoutineHandle m_Loop;
  bool m_Subscribed = false;
};
