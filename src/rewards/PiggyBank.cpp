/*
 * Runs the bank through two flows, one in and one out, around a display kept apart from the stored
 * content. Coins come in through BeginPayIn, then one ShowAddCoinsNum per landing coin, then a
 * last call with no amount that reads the stored value again. They go out through a tap:
 * OnClickPiggyBank plays a video at once or sets m_IsLoadingAd and waits for the ready event,
 * PlayVideo pays out on reward, and AddCoins animates the bank and passes the shown number on in a
 * coin event. Callbacks hold a Ref and test it, because the bank may be gone when they fire.
 */
#include "rewards/PiggyBank.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/UiBuild.h"
#include "rewards/AddCoinInfo.h"
#include "screens/Theme.h"
#include "services/ads/AdsWrapper.h"
#include "services/audio/AudioModule.h"
#include "storage/PlayerDataModule.h"
#include "storage/RewardPayments.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;

namespace {

constexpr const char* kPlacement = "Piggy_Bank";
constexpr const char* kLight = "PlayLight";
// Each ring lets 0.8 of what lies behind through, and 0.8 to the sixth is about 0.26, which leaves
// about 0.74 covered.
const Color kFullGlow{1.0f, 0.86f, 0.3f, 0.2f};  // per ring; six stack to about 0.75 in the middle

int Stored() { return PlayerDataModule::Instance().PiggyBankCoins(); }

EventDelegateCallback VideoReady(PiggyBank* self) {
  return EventDelegateCallback::Bind(self, &PiggyBank::AutoPlayPiggyBankAd);
}

}  // namespace

void PiggyBank::OnEnable() {
  if (m_Subscribed) return;
  EventManager::Instance().RegisterEvent(AdsWrapper::ADS_VIDEO_LOAD_READY, VideoReady(this));
  m_Subscribed = true;
}

void PiggyBank::OnDisable() {
  if (!m_Subscribed) return;
  m_Subscribed = false;
  if (EventManager::CheckInstance()) EventManager::Instance().RemoveEvent(AdsWrapper::ADS_VIDEO_LOAD_READY, VideoReady(this));
}

void PiggyBank::Start() {
  if (m_PiggyBankBtn) {
    Ref<PiggyBank> self(this);
    m_PiggyBankBtn->AddListener([self] {
      if (self) self->OnClickPiggyBank();
    });
  }
  // Relative and linear: every loop adds another full turn at constant speed, so no jump or pause
  // shows where one loop ends.
  if (m_loadAd)
    m_Spin = DOLocalRotateZ(m_loadAd, -360, 1.5f).SetEase(Ease::Linear).SetRelative().SetLoops(-1);
}

void PiggyBank::BeginPayIn(int shownBefore) {
  // The float keeps fractions of a coin between arrivals; it has to be set before the first coin
  // lands, or the count goes on from an old value.
  m_ShowCoinsValue = static_cast<float>(shownBefore);
  UpdateCoinsNum(shownBefore);
  UpdateActive();
}

void PiggyBank::ShowAddCoinsNum(GameObject* coinObj, float addNum) {
  if (addNum <= 0) {
    UpdateCoinsNum(-1);
    return;
  }
  if (!coinObj) return;
  const float full = static_cast<float>(PlayerDataModule::COINS_FULL);
  if (m_ShowCoinsValue < full) {
    PlaySound("coin_collect");
    // The coin is used up here; in the full branch BounceCoin takes it over and destroys it later.
    GameObject::Destroy(coinObj);
    if (m_PiggyBankImage) {  // the bank lights up as a coin drops in
      GameObject* body = m_PiggyBankImage->gameObject();
      // The true ends a running punch at its final scale, so quick arrivals do not add up to a
      // wrong size.
      DOKill(body, true);
      DOPunchScale(body, {0.12f, 0.12f, 0}, 0.3f, 6).SetId(kLight);
    }
    if (m_PiggyParticle) {
      m_PiggyParticle->SetActive(true);
      m_PiggyParticle->rect().localScale = {0.4f, 0.4f, 1};
      // Stops the previous burst, whose completion would otherwise hide the ring in the middle of
      // this one.
      DOKill(m_PiggyParticle);
      auto burst = DOSequence(m_PiggyParticle);
      burst.Append(DOScale(m_PiggyParticle, 1.3f, 0.3f).SetEase(Ease::OutQuad));
      Ref<GameObject> particle(m_PiggyParticle);
      burst.OnComplete([particle] {
        if (particle) particle->SetActive(false);
      });
    }
    // Rounding is for the display only. From 40 with coins worth 2.5 the value goes 42.5, 45, and
    // the label reads 42, then 45, as nearbyint by default rounds halves to even.
    m_ShowCoinsValue = std::min(m_ShowCoinsValue + addNum, full);
    UpdateCoinsNum(static_cast<int>(std::nearbyint(m_ShowCoinsValue)));
  } else {
    PlaySound("CollectFail");
    BounceCoin(coinObj);
  }
}

void PiggyBank::BounceCoin(GameObject* coin) {
  if (m_CoinParent) {
    const Vector2 at = coin->WorldPosition();
    // Under m_CoinParent the jump target below is measured from the bank; the saved world position
    // keeps the coin from leaping when its parent changes.
    coin->SetParent(m_CoinParent);
    coin->SetWorldPosition(at);
  }
  // A tween still moving the coin would fight the jump.
  DOKill(coin);
  auto seq = DOSequence(coin);
  seq.Append(DOJumpAnchorPos(coin, {200, -100}, 100, 1, 0.3f));
  if (auto* image = coin->GetComponent<Image>()) seq.Append(DOFade(image, 0, 0.5f));
  Ref<GameObject> ref(coin);
  seq.OnComplete([ref] {
    if (ref) GameObject::Destroy(ref.Get());
  });
}

void PiggyBank::UpdateCoinsNum(int num) {
  if (num == -1) num = Stored();
  m_ShowCoinsNum = num;
  const bool full = num >= PlayerDataModule::COINS_FULL;
  if (m_PiggyBankText) {
    m_PiggyBankText->text = full ? "FULL" : "+" + std::to_string(num);
    m_PiggyBankText->gameObject()->SetActive(true);
  }
  if (m_LightObj) m_LightObj->SetActive(full);
  if (m_PiggyBankImage) m_PiggyBankImage->color = full ? Color(1.0f, 0.97f, 0.85f) : Color::White();
  // The spinner stays only while a tap waits for its video.
  if (m_loadAd && !m_IsLoadingAd) m_loadAd->SetActive(false);
}

void PiggyBank::UpdateActive() { gameObject()->SetActive(Stored() > 0); }

void PiggyBank::OnClickPiggyBank() {
  if (Stored() <= 0) return;
  if (AdsWrapper::Instance && AdsWrapper::Instance->IsRewardAdReady()) {
    m_IsLoadingAd = false;
    PlayVideo();
    return;
  }
  if (!m_IsLoadingAd) {
    if (m_PiggyBankText) m_PiggyBankText->gameObject()->SetActive(false);
    if (m_loadAd) m_loadAd->SetActive(true);
  }
  // Stays set until a ready event or a later tap finds a video; further taps meanwhile change
  // nothing on screen.
  m_IsLoadingAd = true;
}

void PiggyBank::AutoPlayPiggyBankAd(EventInfo&) {
  // Without a waiting tap a loaded video must not start by itself.
  if (!gameObject()->activeInHierarchy() || !m_IsLoadingAd) return;
  m_IsLoadingAd = false;
  PlayVideo();
}

void PiggyBank::PlayVideo() {
  if (!AdsWrapper::Instance) return;
  if (m_loadAd) m_loadAd->SetActive(false);
  if (m_PiggyBankText) m_PiggyBankText->gameObject()->SetActive(true);
  Ref<PiggyBank> self(this);
  AdsWrapper::Instance->ShowVideo(
      [self](bool rewarded) {
        if (!rewarded) return;
        // Paid the moment the video is earned: the flight below only shows it.
        const int paid = RewardPayments::PayOutPiggyBank(PlayerDataModule::Instance());
        // The payment above does not need the bank; only the animation does, and a payment of zero
        // shows nothing.
        if (self && paid > 0) self->AddCoins();
      },
      nullptr, kPlacement);
}

void PiggyBank::AddCoins() {
  GameObject* body = m_Rect ? m_Rect : gameObject();
  if (m_PiggyBankBtn) m_PiggyBankBtn->ControllerBtnEnable(false);
  // Fixed before the flight, so a refresh during that second cannot change the amount announced at
  // its end.
  const int shown = m_ShowCoinsNum;
  DOKill(body);
  auto seq = DOSequence(body);
  seq.Append(DOAnchorPos(body, PayOutPosition, 1.0f));
  seq.Join(DOScale(body, PayOutScale, 1.0f));
  Ref<PiggyBank> self(this);
  seq.OnComplete([self, body, shown] {
    if (!self) return;
    const Vector2 at = body->WorldPosition();
    AddCoinInfo info({at.x, at.y, 0}, shown, false);
    EventManager::Instance().TriggerEvent(EventName::UI_EVENT_COIN_ANIMATION, info);
    self->UpdateCoinsNum(-1);
    self->UpdateActive();
    // Back to rest in one step, after UpdateActive has hidden the bank if nothing is stored.
    body->rect().anchoredPosition = RestPosition;
    body->rect().localScale = {RestScale, RestScale, RestScale};
    if (self->m_PiggyBankBtn) self->m_PiggyBankBtn->ControllerBtnEnable(true);
  });
}

void PiggyBank::ShowEnterAni(float delayTime, float aniTime) {
  GameObject* body = m_Rect ? m_Rect : gameObject();
  Tweens().Kill("PiggyBankExitAni");
  // Checked after the exit is stopped, so a bank whose exit is still in its delay simply stays.
  if (std::abs(body->rect().anchoredPosition.x - m_PiggyBankDefaultX) <= 0.1f) return;
  auto seq = DOSequence(body).SetId("PiggyBankEnterAni");
  seq.Insert(delayTime, DOAnchorPosX(body, m_PiggyBankDefaultX, aniTime).SetEase(Ease::OutBack));
}

void PiggyBank::ShowExistAni(float delayTime, float aniTime) {
  GameObject* body = m_Rect ? m_Rect : gameObject();
  Tweens().Kill("PiggyBankEnterAni");
  auto seq = DOSequence(body).SetId("PiggyBankExitAni");
  seq.Insert(delayTime, DOAnchorPosX(body, m_PiggyBankAniX, aniTime).SetEase(Ease::InBack));
}

void PiggyBank::PlaySound(const char* name) { AudioModule::Instance().PlayAudioEffect(name); }

PiggyBank* PiggyBank::Build(GameObject* parent) {
  using namespace UiBuild;
  // Starts at x 690, beside its resting 440, until ShowEnterAni slides it in.
  GameObject* root = Node("PiggyBank", parent, {m_PiggyBankAniX, RestPosition.y}, {190, 190});
  root->rect().localScale = {RestScale, RestScale, RestScale};

  GameObject* light = Node("LightObj", root, {0, 4}, {250, 250});
  // A soft glow: rings stacking brighter towards the middle, no hard edge.
  for (int k = 0; k < 6; ++k) {
    const float size = 250 - 20 * k;
    AddImage(Node("Glow" + std::to_string(k), light, {0, 0}, {size, size}), kFullGlow, ImageShape::Circle)
        ->raycastTarget = false;
  }
  GameObject* particle = Node("PiggyParticle", root, {0, 10}, {200, 200});
  Image* ring = AddImage(particle, Color::Clear(), ImageShape::Circle);
  ring->outlineWidth = 10;
  ring->outlineColor = Color(1.0f, 0.9f, 0.45f, 0.8f);
  ring->raycastTarget = false;
  particle->SetActive(false);

  GameObject* body = Node("PiggyBankImage", root, {0, 12}, {170, 170});
  Image* picture = AddSprite(body, "ui/piggy_bank.png");
  picture->preserveAspect = true;
  auto* button = root->AddComponent<Button>();
  button->transition = Transition::None;
  auto* touch = root->AddComponent<ButtonTouchEffect>();

  GameObject* tag = Node("Tag", root, {0, -70}, {170, 64});
  Image* tagImage = AddImage(tag, Theme::Accent, ImageShape::RoundedRect, 32);
  tagImage->outlineWidth = 5;
  tagImage->outlineColor = Color::White();
  tagImage->raycastTarget = false;
  GameObject* label = Node("PiggyBankText", tag, {0, 1}, {150, 56});
  Text* text = AddText(label, "+0", 42, Color::White());
  text->wrap = false;
  text->bestFit = true;
  text->shadowColor = Color(0, 0, 0, 0.3f);
  text->shadowOffset = {0, -3};

  GameObject* spinner = Node("LoadAd", tag, {0, 0}, {48, 48});
  Image* arc = AddImage(spinner, Color::Clear(), ImageShape::Circle);
  arc->outlineWidth = 7;
  arc->outlineColor = Color(1, 1, 1, 0.9f);
  arc->raycastTarget = false;
  // An even ring looks the same at every angle; the off-centre dot makes the turning visible.
  GameObject* dot = Node("Dot", spinner, {0, 20}, {14, 14});
  AddImage(dot, Theme::TextDark, ImageShape::Circle)->raycastTarget = false;
  spinner->SetActive(false);

  GameObject* coins = Node("CoinParent", root, {0, 20}, {10, 10});

  auto* bank = root->AddComponent<PiggyBank>();
  bank->m_Rect = root;
  bank->m_PiggyBankBtn = touch;
  bank->m_PiggyBankText = text;
  bank->m_LightObj = light;
  bank->m_PiggyBankImage = picture;
  bank->m_PiggyParticle = particle;
  bank->m_loadAd = spinner;
  bank->m_CoinParent = coins;
  light->SetActive(false);
  // Set up now, not at Start: a bank shown by a pay-in must keep counting from where it began.
  bank->UpdateCoinsNum(-1);
  bank->UpdateActive();
  return bank;
}
