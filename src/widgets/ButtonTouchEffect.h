#pragma once
// The click wrapper most buttons use: shrinks on press, springs back on release, plays a click
// sound and runs its callback at most once per 0.3 s. The bus can switch touching off for every
// such button at once ("GAME_PLAY_CAN_CLICK_BUTTON", a bool).
#include <functional>
#include <string>

#include "core/EventInfo.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"

class ButtonTouchEffect : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
 public:
  static constexpr float kDelayClickSeconds = 0.18f;
  static constexpr float kClickCooldownSeconds = 0.3f;

  engine::Vector3 m_LocalScale{1, 1, 1};
  bool IsCanTouch = true;
  std::string AudioName;
  bool IsDelayClick = false;
  engine::Button* m_Btn = nullptr;

  // Adds `callback` as a click handler (a Button is added to the object when it has none).
  void AddListener(std::function<void()> callback, bool isDelayClick = false, const std::string& audioName = "");
  void ControllerBtnEnable(bool State);
  void ControllerBtnEnable(EventInfo& info);

  // The touch effect on `button`'s object, added when missing.
  static ButtonTouchEffect* Get(engine::Button* button);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  engine::Button* Btn();
  void KillScaleTweens();
  void OnClick(std::function<void()> callback);
  engine::Routine ClickRoutine(std::function<void()> callback, bool delayClick);

  engine::TweenHandle m_PressTween;
  engine::SequenceHandle m_ReleaseSequence;
};
