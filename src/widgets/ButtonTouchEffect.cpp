/*
 * Adds press animation, sound and a click cooldown to a Button on the same object. Pointer events
 * drive the scale tweens, while clicks arrive through the Button's listener, pass OnClick and end
 * in ClickRoutine, which blocks the button and runs the callback. IsCanTouch is the shared switch:
 * the bus event sets it, the pointer handlers obey it, and ClickRoutine checks it before enabling
 * the button again. Awake must run at the object's resting scale, as all tweens are measured from
 * it.
 */
#include "widgets/ButtonTouchEffect.h"

#include "core/EventManager.h"
#include "core/EventName.h"
#include "services/audio/AudioModule.h"

using namespace engine;

namespace {
// Registration and removal both build their delegate here, so they name the same object and
// method. The cast selects the EventInfo overload.
EventDelegateCallback CanClickListener(ButtonTouchEffect* self) {
  return EventDelegateCallback::Bind(self, static_cast<void (ButtonTouchEffect::*)(EventInfo&)>(
                                               &ButtonTouchEffect::ControllerBtnEnable));
}
}  // namespace

ButtonTouchEffect* ButtonTouchEffect::Get(Button* button) {
  if (!button) return nullptr;
  auto* effect = button->gameObject()->GetComponent<ButtonTouchEffect>();
  return effect ? effect : button->gameObject()->AddComponent<ButtonTouchEffect>();
}

void ButtonTouchEffect::Awake() {
  m_LocalScale = rect().localScale;
  IsCanTouch = true;
  Btn();
  EventManager::Instance().RegisterEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, CanClickListener(this));
}

void ButtonTouchEffect::OnDestroy() {
  KillScaleTweens();
  if (EventManager::CheckInstance())
    EventManager::Instance().RemoveEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, CanClickListener(this));
}

void ButtonTouchEffect::OnEnable() {
  // A click routine cut short by a deactivation must not leave the button dead.
  if (Button* button = Btn()) button->interactable = true;
}

// Looks the Button up again until one is found, then caches it. It may return null, so callers
// test the result.
Button* ButtonTouchEffect::Btn() {
  if (!m_Btn) {
    m_Btn = gameObject()->GetComponent<Button>();
    // The press feel is ours; the button's own scale-on-press would fight it.
    if (m_Btn) m_Btn->transition = Transition::None;
  }
  return m_Btn;
}

// The sound and the delay belong to the component, not to the callback: the latest call decides
// them for callbacks added earlier too.
void ButtonTouchEffect::AddListener(std::function<void()> callback, bool isDelayClick, const std::string& audioName) {
  AudioName = audioName;
  IsDelayClick = isDelayClick;
  Button* button = Btn();
  if (!button) {
    m_Btn = gameObject()->AddComponent<Button>();
    m_Btn->transition = Transition::None;
    button = m_Btn;
  }
  // The handler is stored in the Button, so it tests the reference before using this component.
  Ref<ButtonTouchEffect> self(this);
  button->AddListener([self, callback = std::move(callback)] {
    if (self) self->OnClick(callback);
  });
}

void ButtonTouchEffect::ControllerBtnEnable(bool State) {
  IsCanTouch = State;
  if (Button* button = Btn()) button->interactable = State;
}

void ButtonTouchEffect::ControllerBtnEnable(EventInfo& info) {
  // The pointer form of any_cast gives null for another type, so an event without a bool is
  // ignored.
  if (const bool* state = std::any_cast<bool>(&info.Value)) ControllerBtnEnable(*state);
}

void ButtonTouchEffect::KillScaleTweens() {
  m_PressTween.Kill();
  m_PressTween.Reset();
  m_ReleaseSequence.Kill();
  m_ReleaseSequence.Reset();
}

// Scales are computed from m_LocalScale and not from the current scale, so quick repeated presses
// do not make the button drift in size.
void ButtonTouchEffect::OnPointerDown(PointerEventData&) {
  KillScaleTweens();
  if (!IsCanTouch) {
    rect().localScale = m_LocalScale;
    return;
  }
  m_PressTween = DOScale(gameObject(), m_LocalScale * 0.96f, 0.2f);
}

void ButtonTouchEffect::OnPointerUp(PointerEventData&) {
  KillScaleTweens();
  if (!IsCanTouch) {
    rect().localScale = m_LocalScale;
    return;
  }
  // From a resting scale of 1, the button grows to 1.1 in 0.13 s and settles at 1 in another 0.12
  // s.
  m_ReleaseSequence = DOSequence(gameObject());
  m_ReleaseSequence.Append(DOScale(gameObject(), m_LocalScale * 1.1f, 0.13f));
  m_ReleaseSequence.Append(DOScale(gameObject(), m_LocalScale, 0.12f));
}

void ButtonTouchEffect::OnClick(std::function<void()> callback) {
  AudioModule::Instance().PlayAudioEffect(AudioName.empty() ? "click" : AudioName);
  StartCoroutine(ClickRoutine(std::move(callback), IsDelayClick));
}

// The button is blocked before the delay, so a second click cannot slip in while the first one
// waits. A delayed click blocks it for about 0.18 + 0.3 = 0.48 s, a plain one for about 0.3 s.
// Parameters are taken by value because the coroutine outlives the call.
Routine ButtonTouchEffect::ClickRoutine(std::function<void()> callback, bool delayClick) {
  if (Button* button = Btn()) button->interactable = false;
  if (delayClick) co_await Wait(kDelayClickSeconds);
  if (callback) callback();
  co_await Wait(kClickCooldownSeconds);
  // Touching may have been switched off during the waits, and that must not be undone here.
  if (IsCanTouch)
    if (Button* button = Btn()) button->interactable = true;
}
