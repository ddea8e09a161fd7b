#pragma once
// A switch with a handle that slides between its off and on positions; taps during the slide
// are ignored.
#include "engine/Routine.h"
#include "widgets/SwitchButton.h"

class SwitchAniButton : public SwitchButton {
 public:
  engine::GameObject* m_Handler = nullptr;
  engine::GameObject* m_OnMark = nullptr;   // optional
  engine::GameObject* m_OffMark = nullptr;  // optional
  float m_MoveTime = 0.2f;
  engine::Vector2 m_HandlerOnPosX{50, 0};
  bool m_IsPlaying = false;

  void Start() override;
  void AddListener(bool on, std::function<void(bool)> action) override;
  void SwitchState() override;
  void UpdateState() override;
  void OnDisable() override;

  // Switches as a tap would unless the state is already `on` or the handle is moving; returns
  // the state afterwards.
  bool ChangeState(bool on);

 private:
  engine::Vector2 Target() const { return isOn ? m_HandlerOnPosX : m_HandlerOnPosX * -1.0f; }
  void PlaceAtRest();
  engine::Routine MoveHandler();
};
