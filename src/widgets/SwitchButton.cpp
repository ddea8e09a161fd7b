/*
 * Keeps isOn, the pictures and the owner's callback in step: a tap on the button runs SwitchState,
 * which derived classes can override.
 */
#include "widgets/SwitchButton.h"

#include "services/audio/AudioModule.h"

using namespace engine;

void SwitchButton::Awake() {
  if (!m_Btn) m_Btn = gameObject()->GetComponent<Button>();
  if (!m_Btn) m_Btn = gameObject()->AddComponent<Button>();
}

void SwitchButton::Start() {
  // The Ref is tested at each tap in case the component is gone by then.
  Ref<SwitchButton> self(this);
  m_Btn->AddListener([self] {
    if (self) self->SwitchState();
  });
  UpdateState();
}

void SwitchButton::AddListener(bool on, std::function<void(bool)> action) {
  isOn = on;
  clickAction = std::move(action);
  UpdateState();
}

void SwitchButton::SwitchState() {
  isOn = !isOn;
  // isOn is flipped first, so the owner receives the new state, before the pictures change.
  if (clickAction) clickAction(isOn);
  UpdateState();
  AudioModule::Instance().PlayAudioEffect("click");
}

void SwitchButton::ShowPictures() {
  if (m_Backgroud) m_Backgroud->sprite = isOn ? m_BgOn : m_BgOff;
  if (m_Image) m_Image->sprite = isOn ? m_SpriteOn : m_SpriteOff;
}

void SwitchButton::UpdateState() {
  ShowPictures();
  if (m_Image && !m_Image->sprite.empty()) m_Image->SetNativeSize();
}
