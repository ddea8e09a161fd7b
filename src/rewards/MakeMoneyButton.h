#pragma once
// The cash-balance button of the home screen: shows the balance, opens the balance panel and,
// once the home screen has entered, draws the eye every 5 seconds with a sparkle and a bounce.
#include <functional>
#include <vector>

#include "core/EventInfo.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"

class ButtonTouchEffect;

class MakeMoneyButton : public engine::Component {
 public:
  static constexpr float kEffectPeriod = 5;

  engine::GameObject* Particle = nullptr;  // the sparkles around the button
  ButtonTouchEffect* Btn = nullptr;
  engine::GameObject* Ani = nullptr;       // what bounces when the effect plays
  engine::Text* BalanceText = nullptr;
  bool IsPlayIng = false;
  engine::RoutineHandle Corout;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void AddListener(std::function<void()> Callback);
  void ControllerBtnEnable(EventInfo& Info);
  void ControllerBtnEnable(bool State);
  void PlayEffect();
  void StopEffect();
  // How many times the effect has played since the button was made (tests, benchmarks).
  int EffectsPlayed() const { return m_EffectsPlayed; }

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  engine::Routine EffectLoop();
  void PlayOnce();
  void ShowBalance();

  bool m_Subscribed = false;
  int m_EffectsPlayed = 0;
  engine::TweenHandle m_Bounce;                 // the label's punch, kept between bursts
  std::vector<engine::SequenceHandle> m_Bursts;  // a sparkle's flight each, kept between bursts
};
