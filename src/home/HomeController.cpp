/*
 * Runs the home screen from arrival to departure. Start hooks up the buttons and two events and
 * hides the interface; a frame later Init moves the buttons off-screen and PlayAni brings them
 * back. TransitionAni plays the way out and calls its callback at the end, which opens the theme
 * panel or starts the game. Both directions shift the buttons by equal and opposite distances, so
 * they must alternate for the layout to come out right. RecvLoginSuccess refreshes the level label
 * and the cash button from the player data.
 */
#include "home/HomeController.h"

#include <any>
#include <string>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "core/GameManager.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "rewards/MakeMoneyButton.h"
#include "rewards/MakeMoneyPanel.h"
#include "rewards/MoneyButton.h"
#include "screens/EffectLayerManager.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioModule.h"
#include "services/consent/GDPRConsent.h"
#include "storage/PlayerDataModule.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;

namespace {

constexpr float kMoveSeconds = 0.3f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kBreathScale = 1.05f;  // the play button's face at its largest

// The cast picks the overload that takes EventInfo&, as the name alone would be ambiguous. Start
// and OnDestroy both build their callbacks here, so removal uses the same object and method as
// registration.
EventDelegateCallback PlayAniListener(HomeController* self) {
  return EventDelegateCallback::Bind(self, static_cast<void (HomeController::*)(EventInfo&)>(&HomeController::PlayAni));
}
EventDelegateCallback LoginListener(HomeController* self) {
  return EventDelegateCallback::Bind(
      self, static_cast<void (HomeController::*)(EventInfo&)>(&HomeController::RecvLoginSuccess));
}

void Report(const char* event) { AnalyticsManager::SendNamed(event); }

// Lets callers pass a button that isn't set and test just the resulting object.
GameObject* ObjectOf(Component* component) { return component ? component->gameObject() : nullptr; }

}  // namespace

void HomeController::Start() {
  Ref<HomeController> self(this);
  auto bind = [&](ButtonTouchEffect* button, void (HomeController::*handler)()) {
    if (!button) return;
    // The listener holds a Ref and tests it on each click instead of relying on a bare this
    // pointer.
    button->AddListener([self, handler] {
      if (self) (self.Get()->*handler)();
    }, false, "");
  };
  bind(m_SettingBtn, &HomeController::OnClickSettingBtn);
  bind(m_LevelBtn, &HomeController::OnClickLevelBtn);
  bind(m_ThemeBtn, &HomeController::OnClickThemeBtn);
  // The shop and cash buttons are not ButtonTouchEffect objects and their AddListener takes only
  // the function, so the helper above doesn't fit them.
  if (m_ShopBtn) m_ShopBtn->AddListener([self] {
      if (self) self->OnClickShopBtn();
    });
  if (m_MakeMoneyBtn) m_MakeMoneyBtn->AddListener([self] {
      if (self) self->OnClickMakeMoneyBtn();
    });
  auto& bus = EventManager::Instance();
  bus.RegisterEvent(EventName::UI_EVENT_PLAY_HOME_ANI, PlayAniListener(this));
  bus.RegisterEvent(EventName::NET_LOGIN_SUCCESS, LoginListener(this));
  // Tells OnDestroy that there is something to remove; a controller destroyed before Start has
  // registered nothing.
  m_Subscribed = true;
  // Nothing shows until the scene change is over.
  if (m_CanvasGroup) m_CanvasGroup->alpha = 0;
  StartCoroutine(InitAfterSceneChange());
}

// The scene change clears every tween right after this scene's first frame, which would freeze
// the entry animation and any panel opening with it.
Routine HomeController::InitAfterSceneChange() {
  co_await NextFrame();
  Init();
  // Level indexes count from 0, so kBannerFromLevel = 7 means the banner appears once the label
  // reads LEVEL 8.
  if (PlayerDataModule::Instance().CurrentLevel() >= kBannerFromLevel && AdsWrapper::Instance)
    AdsWrapper::Instance->ShowBanner(true);
}

void HomeController::OnDestroy() {
  if (!m_Subscribed || !EventManager::CheckInstance()) return;
  auto& bus = EventManager::Instance();
  bus.RemoveEvent(EventName::UI_EVENT_PLAY_HOME_ANI, PlayAniListener(this));
  bus.RemoveEvent(EventName::NET_LOGIN_SUCCESS, LoginListener(this));
}

// The offsets must be applied once and before PlayAni, which adds distances and doesn't know the
// layout positions. A settings button laid out at x = 40 is moved to -110, and the entry adds 150
// to bring it back to 40.
void HomeController::Init() {
  if (EffectLayerManager::Instance) EffectLayerManager::Instance->LoadMonthdEffectLayer();
  Report("Home_Scene_Show");
  if (GDPRConsent::CheckInstance()) GDPRConsent::Instance().RequestOnFirstRun();

  // Off-screen starting places; the entry animation brings everything back.
  if (m_SettingBtn) m_SettingBtn->rect().anchoredPosition.x -= kSettingOffset;
  if (GameObject* shop = ObjectOf(m_ShopBtn)) shop->rect().anchoredPosition.x += kSideOffset;
  if (m_ThemeBtn) m_ThemeBtn->rect().anchoredPosition.x -= kSideOffset;
  if (GameObject* cash = ObjectOf(m_MakeMoneyBtn)) cash->rect().anchoredPosition.x += kSideOffset;
  if (m_LevelBtn) m_LevelBtn->rect().localScale = {0, 0, 0};
  // Straight from the start-up screen the home is there at once; later arrivals fade in.
  if (m_CanvasGroup) m_CanvasGroup->alpha = Time::time() > kFadeAfterSeconds ? 0.0f : 1.0f;

  PlayAni();
  Breathe();
  // Called directly, so the label and the cash button are filled in without waiting for a login
  // event.
  RecvLoginSuccess();
  ShowDailyRewardUI();
  AudioModule::Instance().PlayBackgroundMusic("game_background_music_1");
}

// Moves the four side buttons together. The first one present is appended or joined as join says,
// and the others join it, so a missing button leaves no gap. The shop and cash buttons get the
// negated distance because they sit on the opposite side.
void HomeController::MoveButtons(float settingDx, float sideDx, tween::Ease ease, SequenceHandle& seq, bool join) {
  bool first = !join;
  auto add = [&](GameObject* object, float dx) {
    if (!object) return;
    // Additive, so dx is a distance to travel and not a target position.
    TweenHandle move = DOAnchorPosX(object, dx, kMoveSeconds).SetAdditive().SetEase(ease);
    if (first) seq.Append(move);
    else seq.Join(move);
    first = false;
  };
  add(ObjectOf(m_SettingBtn), settingDx);
  add(ObjectOf(m_ShopBtn), -sideDx);
  add(ObjectOf(m_ThemeBtn), sideDx);
  add(ObjectOf(m_MakeMoneyBtn), -sideDx);
}

void HomeController::PlayAni() {
  EventManager::Instance().TriggerEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, true);
  // On the timeline the fade takes 0 to 0.3 seconds and the side buttons 0.3 to 0.6. The play
  // button is inserted at 0.2 and grows until 0.6, so all end together.
  auto seq = DOSequence(gameObject());
  if (m_CanvasGroup) seq.Append(DOFade(m_CanvasGroup, 1, kFadeSeconds));
  MoveButtons(kSettingOffset, kSideOffset, Ease::OutBack, seq, false);
  if (GameObject* play = ObjectOf(m_LevelBtn)) seq.Insert(0.2f, DOScale(play, 1.0f, 0.4f).SetEase(Ease::OutBack));
  Ref<HomeController> self(this);
  seq.OnComplete([self] {
    if (self && self->m_MakeMoneyBtn) self->m_MakeMoneyBtn->PlayEffect();
  });
}

void HomeController::Breathe() {
  // The face is a child of the play button, so its breathing and the button's own scale animation
  // act on different objects and multiply instead of overwriting each other.
  GameObject* face = m_LevelBtn ? m_LevelBtn->gameObject()->FindChild("Face") : nullptr;
  if (!face) return;
  // One picture of the face at its largest, shrunk as it breathes: drawn piece by piece, every
  // frame's new size made a new shape and scaled copies of the label and its shadow.
  if (!face->GetComponent<CachedLayer>()) {
    auto* layer = face->AddComponent<CachedLayer>();
    layer->heldScale = kBreathScale;
    if (const auto* image = face->GetComponent<Image>()) layer->margin = image->lipDepth;
  }
  // Kept outside the entry sequence because it never ends, and a sequence would count endless
  // loops as one. Each way takes 0.9 seconds, a full breath 1.8.
  DOScale(face, kBreathScale, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void HomeController::TransitionAni(std::function<void()> callback) {
  // Clicks are switched off for the way out; the next PlayAni sends true again.
  EventManager::Instance().TriggerEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, false);
  auto seq = DOSequence(gameObject());
  // The sequence is still empty, so the buttons leave at 0 and are gone by 0.3 seconds. The fade
  // follows until 0.6, while the play button shrinks from 0.25 to 0.4.
  MoveButtons(-kSettingOffset, -kSideOffset, Ease::InBack, seq, true);
  if (m_CanvasGroup) seq.Append(DOFade(m_CanvasGroup, 0, kFadeSeconds));
  if (GameObject* play = ObjectOf(m_LevelBtn)) seq.Insert(0.25f, DOScale(play, 0.0f, 0.15f));
  // The callback waits for the whole sequence, so whatever it opens appears after the home has
  // faded out.
  seq.OnComplete(std::move(callback));
}

void HomeController::RecvLoginSuccess() {
  PlayerDataModule& data = PlayerDataModule::Instance();
  m_CurrentLevel = data.CurrentLevel();
  // The stored level counts from 0 and the label from 1: index 0 shows LEVEL 1.
  if (m_LevelText) m_LevelText->text = "LEVEL " + std::to_string(m_CurrentLevel + 1);
  m_ShowMoney = data.IsCashAvailable();
  if (GameObject* cash = ObjectOf(m_MakeMoneyBtn)) cash->SetActive(m_ShowMoney);
}

void HomeController::ShowDailyRewardUI() {
  if (!PlayerDataModule::Instance().CanShowDailyRewardDialog()) return;
  // The daily offer is skipped while the free coins panel exists, so the two don't stack up.
  if (UIManager::Instance().GetUI(UIPath::FreeCoinsPanel)) return;
  AudioModule::Instance().PlayAudioEffect("daily_reward_dialog_show");
  // The button travels in a std::any as MoneyButton*, and a reader has to cast to exactly that
  // type.
  UIManager::Instance().ShowUI(UIPath::DailyRewardPanel, {std::any(m_ShopBtn)});
}

void HomeController::OnClickSettingBtn() {
  Report("Click_Home_Setting");
  UIManager::Instance().ShowUI(UIPath::SettingPanel);
}

void HomeController::OnClickShopBtn() {
  Report("Click_ShopCart_Home");
  UIManager::Instance().ShowUI(UIPath::FreeCoinsPanel);
}

void HomeController::OnClickThemeBtn() {
  Report("Click_Home_Theme");
  // The home may be destroyed while the exit animation runs, so the callback tests its Ref before
  // doing anything.
  Ref<HomeController> self(this);
  TransitionAni([self] {
    if (!self) return;
    if (Resources::HasPrefab(UIPath::ThemePanel)) {
      UIManager::Instance().ShowUI(UIPath::ThemePanel);
    } else {
      // Without a picker in this build the home would stay hidden: come straight back.
      self->PlayAni();
    }
  });
}

void HomeController::OnClickLevelBtn() {
  Report("Click_Home_PlayGame");
  // Captures nothing from the controller, so it needs no such test; only the game manager has to
  // exist.
  TransitionAni([] {
    if (GameManager::Instance) GameManager::Instance->DirectToGame();
  });
}

void HomeController::OnClickMakeMoneyBtn() {
  Report("Click_Home_Balance");
  // Opens over the home without the exit animation, as the settings and shop panels do, so no
  // PlayAni is needed afterwards.
  UIManager::Instance().ShowUI(UIPath::MakeMoneyPanel, {std::any(MakeMoneyShowType::Common)});
}
