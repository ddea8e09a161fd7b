/*
 * Keeps the badges in step with the stored spin count and runs the icon's idle spin. Start
 * subscribes to two bus events: one refreshes the badges, the other, sent when the wheel closes,
 * also restarts the idle spin. PlayLuckyAni starts IdleLoop, which alternates SpinOnce with a rest
 * until StopLuckyAni ends it. m_IsPlayAni is shared by all three: it keeps the loop running and
 * keeps a second one from starting beside it.
 */
#include "rewards/LuckyPlateButton.h"

#include <algorithm>
#include <string>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Time.h"
#include "engine/UiBuild.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/analytics/AnalyticsManager.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;

namespace {
EventDelegateCallback CountListener(LuckyPlateButton* self) {
  // UpdateLuckyPlateNum is overloaded, so the cast picks the form that takes an event. Registering
  // and removing both build their callback here, so the two name the same object and method.
  return EventDelegateCallback::Bind(
      self, static_cast<void (LuckyPlateButton::*)(EventInfo&)>(&LuckyPlateButton::UpdateLuckyPlateNum));
}
EventDelegateCallback CloseListener(LuckyPlateButton* self) {
  return EventDelegateCallback::Bind(self, &LuckyPlateButton::OnTurntableClose);
}
}  // namespace

void LuckyPlateButton::Awake() {
  if (!m_LuckyRect) m_LuckyRect = m_Image;
  UpdateLuckyPlateNum();
}

void LuckyPlateButton::Start() {
  if (m_Btn) {
    Ref<LuckyPlateButton> self(this);
    m_Btn->AddListener([self] {
      if (self) self->ClickLucky();
    });
  }
  auto& bus = EventManager::Instance();
  bus.RegisterEvent(EventName::LUCKYPLATE_UPDATE_NUM, CountListener(this));
  bus.RegisterEvent(EventName::GAME_TRUNTABLE_CLOSE, CloseListener(this));
  m_Subscribed = true;
}

void LuckyPlateButton::OnDestroy() {
  // Without Start there is nothing to remove, and the bus is asked for only if it still exists.
  if (!m_Subscribed || !EventManager::CheckInstance()) return;
  auto& bus = EventManager::Instance();
  bus.RemoveEvent(EventName::LUCKYPLATE_UPDATE_NUM, CountListener(this));
  bus.RemoveEvent(EventName::GAME_TRUNTABLE_CLOSE, CloseListener(this));
}

void LuckyPlateButton::UpdateLuckyPlateNum(EventInfo&) { UpdateLuckyPlateNum(); }

void LuckyPlateButton::UpdateLuckyPlateNum() {
  const int n = PlayerDataModule::Instance().LuckyPlateNum();
  if (m_Face) m_Face->SetActive(n > 0);
  if (m_LuckyPlateFull) m_LuckyPlateFull->SetActive(n >= GameDefine::LuckyPlateFullNum);
  if (m_LuckyPlateNum) m_LuckyPlateNum->SetActive(n > 0 && n < GameDefine::LuckyPlateFullNum);
  if (m_LuckyPlateText) m_LuckyPlateText->text = std::to_string(n);
}

void LuckyPlateButton::OnTurntableClose(EventInfo&) {
  UpdateLuckyPlateNum();
  // Waiting first gives the icon a full PauseTime of rest after the wheel closes, instead of a
  // spin at once.
  if (PlayerDataModule::Instance().LuckyPlateNum() > 0) PlayLuckyAni(true);
}

// Ramps up over 0.8 s, holds 1 until 2.2 s and ramps down to 0 at 3 s; at t = 2.6 it gives 0.4 /
// 0.8 = 0.5. The area under the curve is 0.4 + 1.4 + 0.4 = 2.2 s, which times TurnSpeed makes 720
// degrees, two whole turns. Changing one of these constants alone leaves the icon off upright at
// the end.
float LuckyPlateButton::SpeedFactor(float t) {
  if (t < SpeedUpTime) return t / SpeedUpTime;
  if (t < SpeedDownTime) return 1;
  return std::max(0.0f, (SpinTime - t) / (SpinTime - SpeedDownTime));
}

void LuckyPlateButton::PlayLuckyAni(bool isWaitFirst) {
  if (PlayerDataModule::Instance().LuckyPlateNum() <= 0) return;
  if (!isWaitFirst) UpdateLuckyPlateNum();
  // A loop already running keeps its own order of spin and rest; isWaitFirst is then ignored.
  if (m_IsPlayAni) return;
  m_IsPlayAni = true;
  m_Loop = StartCoroutine(IdleLoop(isWaitFirst));
}

void LuckyPlateButton::StopLuckyAni() {
  m_IsPlayAni = false;
  // Clearing the flag alone would leave the loop asleep until its current wait ends, and a
  // PlayLuckyAni in between would set the flag again beside it.
  StopCoroutine(m_Loop);
  if (m_LuckyRect) m_LuckyRect->rect().localRotationZ = 0;
}

Routine LuckyPlateButton::SpinOnce() {
  float t = 0;
  while (t < SpinTime) {
    co_await NextFrame();
    const float dt = Time::deltaTime();
    t += dt;
    if (m_LuckyRect) m_LuckyRect->rect().localRotationZ -= SpeedFactor(t) * TurnSpeed * dt;
  }
  // The last frame overshoots SpinTime and frame steps only approximate the two turns, so the
  // angle is set back to 0 to keep the error from adding up.
  if (m_LuckyRect) m_LuckyRect->rect().localRotationZ = 0;
}

Routine LuckyPlateButton::IdleLoop(bool isWaitFirst) {
  while (m_IsPlayAni) {
    if (isWaitFirst) {
      co_await Wait(PauseTime);
      co_await SpinOnce();
    } else {
      co_await SpinOnce();
      co_await Wait(PauseTime);
    }
  }
}

void LuckyPlateButton::ClickLucky() {
  AnalyticsManager::SendNamed("Click_Game_LuckyPlate");
  if (PlayerDataModule::Instance().LuckyPlateNum() <= 0) {
    UIManager::Instance().ShowMessage(NoSpinMessage);
    return;
  }
  // The idle spin stops while the wheel is open; OnTurntableClose starts it again if spins are
  // left.
  UIManager::Instance().ShowUI(UIPath::TurnTablePanel);
  StopLuckyAni();
}

LuckyPlateButton* LuckyPlateButton::Build(GameObject* parent) {
  using namespace UiBuild;
  GameObject* root = Node("LuckyPlateBtn", parent, {0, 0}, {150, 150});
  GameObject* face = Fill("Face", root);
  GameObject* back = Node("Back", face, {0, 0}, {140, 140});
  Image* disc = AddImage(back, Color(1, 1, 1, 0.92f), ImageShape::Circle);
  disc->outlineWidth = 6;
  disc->outlineColor = Color(0.96f, 0.65f, 0.14f);
  GameObject* icon = Node("Icon", face, {0, 0}, {118, 118});
  AddSprite(icon, "ui/wheel_token.png")->raycastTarget = false;
  back->AddComponent<Button>();
  auto* touch = back->AddComponent<ButtonTouchEffect>();

  GameObject* num = Node("LuckyPlateNum", face, {50, 50}, {58, 58});
  Image* badge = AddImage(num, Color::FromHex(0xe5484d), ImageShape::Circle);
  badge->outlineWidth = 4;
  badge->outlineColor = Color::White();
  badge->raycastTarget = false;
  GameObject* numLabel = Fill("LuckyPlateText", num);
  Text* text = AddText(numLabel, "0", 36, Color::White());
  text->wrap = false;

  GameObject* full = Node("LuckyPlateFull", face, {0, -62}, {120, 46});
  Image* fullTag = AddImage(full, Color::FromHex(0xe5484d), ImageShape::RoundedRect, 23);
  fullTag->outlineWidth = 4;
  fullTag->outlineColor = Color::White();
  fullTag->raycastTarget = false;
  GameObject* fullLabel = Fill("Text", full);
  Text* fullText = AddText(fullLabel, "FULL", 30, Color::White());
  fullText->wrap = false;

  // The component sits on root, not on the face that gets hidden at 0 spins, so hiding the face
  // does not deactivate the object that carries it.
  auto* button = root->AddComponent<LuckyPlateButton>();
  button->m_Face = face;
  button->m_Btn = touch;
  button->m_Image = icon;
  button->m_LuckyRect = icon;
  button->m_LuckyPlateFull = full;
  button->m_LuckyPlateNum = num;
  button->m_LuckyPlateText = text;
  button->UpdateLuckyPlateNum();
  return button;
}
