/*
 * Animates the flip: the base class changes the state and calls the owner at once, then
 * MoveHandler slides the handle to the new state's place over several frames. m_IsPlaying bars a
 * second flip until the slide ends or the switch is disabled.
 */
#include "widgets/SwitchAniButton.h"

#include "core/ExtensionMethod.h"
#include "engine/Time.h"

using namespace engine;

void SwitchAniButton::Start() {
  SwitchButton::Start();
  PlaceAtRest();
}

void SwitchAniButton::AddListener(bool on, std::function<void(bool)> action) {
  SwitchButton::AddListener(on, std::move(action));
  PlaceAtRest();
}

// Leaves out the base version's SetNativeSize.
void SwitchAniButton::UpdateState() { ShowPictures(); }

void SwitchAniButton::PlaceAtRest() {
  if (m_Handler) m_Handler->rect().anchoredPosition = Target();
  ExtensionMethod::SafeSetActive(m_OnMark, isOn);
  ExtensionMethod::SafeSetActive(m_OffMark, !isOn);
}

void SwitchAniButton::SwitchState() {
  if (m_IsPlaying) return;
  SwitchButton::SwitchState();
  StartCoroutine(MoveHandler());
}

bool SwitchAniButton::ChangeState(bool on) {
  if (on == isOn || m_IsPlaying) return isOn;
  SwitchState();
  return isOn;
}

Routine SwitchAniButton::MoveHandler() {
  m_IsPlaying = true;
  ExtensionMethod::SafeSetActive(m_OnMark, false);
  ExtensionMethod::SafeSetActive(m_OffMark, false);
  const Vector2 target = Target();
  float elapsed = 0;
  while (elapsed < m_MoveTime) {
    co_await NextFrame();
    elapsed += Time::deltaTime();
    // Runs from -target to target: for 50, a quarter of the time gives 50 * 0.5 - 50 = -25. The
    // last step can overshoot, which PlaceAtRest corrects.
    if (m_Handler) m_Handler->rect().anchoredPosition = target * (2 * (elapsed / m_MoveTime)) - target;
  }
  PlaceAtRest();
  m_IsPlaying = false;
}

void SwitchAniButton::OnDisable() {
  // A slide cut off by hiding the switch would leave it stuck "moving" for good.
  if (!m_IsPlaying) return;
  PlaceAtRest();
  m_IsPlaying = false;
}
