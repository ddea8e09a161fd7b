#pragma once
// An on/off switch: a tap flips the state, tells the owner and shows the state's pictures.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Ui.h"

class SwitchButton : public engine::Component {
 public:
  engine::Button* m_Btn = nullptr;
  engine::Image* m_Image = nullptr;
  std::string m_SpriteOn;
  std::string m_SpriteOff;
  engine::Image* m_Backgroud = nullptr;  // optional
  std::string m_BgOn;
  std::string m_BgOff;
  bool isOn = false;
  std::function<void(bool)> clickAction;

  // Whether the switch takes taps.
  bool Enabled() const { return m_Btn && m_Btn->interactable; }
  void Enabled(bool value) {
    if (m_Btn) m_Btn->interactable = value;
  }

  void Awake() override;
  void Start() override;
  // Sets the state and the callback without calling it.
  virtual void AddListener(bool on, std::function<void(bool)> action);
  virtual void SwitchState();
  virtual void UpdateState();

 protected:
  void ShowPictures();
};
