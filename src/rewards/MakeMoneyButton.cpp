#include "rewards/MakeMoneyButton.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Tweens.h"
#include "engine/UiBuild.h"
#include "storage/PlayerDataModule.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;

namespace {
constexpr int kSparkles = 6;
constexpr float kBounce = 0.14f;          // the label's punch, a share of its size
constexpr float kSparkleLargest = 1.1f;  // a sparkle's scale at the top of its spring

EventDelegateCallback CanClickListener(MakeMoneyButton* self) {
  return EventDelegateCallback::Bind(
      self, static_cast<void (MakeMoneyButton::*)(EventInfo&)>(&MakeMoneyButton::ControllerBtnEnable));
}
}  // namespace

void MakeMoneyButton::Start() {
  StopEffect();
  EventManager::Instance().RegisterEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, CanClickListener(this));
  m_Subscribed = true;
  ShowBalance();
}

void MakeMoneyButton::OnEnable() { ShowBalance(); }

void MakeMoneyButton::OnDestroy() {
  if (m_Subscribed && EventManager::CheckInstance())
    EventManager::Instance().RemoveEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, CanClickListener(this));
}

void MakeMoneyButton::ShowBalance() {
  if (BalanceText && PlayerDataModule::CheckInstance())
    BalanceText->text = "$" + PlayerDataModule::Instance().Balance().ToFixed(2);
}

void MakeMoneyButton::AddListener(std::function<void()> Callback) {
  if (Btn) Btn->AddListener(std::move(Callback), false, "");
}

void MakeMoneyButton::ControllerBtnEnable(EventInfo& Info) {
  if (const bool* state = std::any_cast<bool>(&Info.Value)) ControllerBtnEnable(*state);
}

void MakeMoneyButton::ControllerBtnEnable(bool State) {
  if (Btn) Btn->ControllerBtnEnable(State);
}

void MakeMoneyButton::PlayEffect() {
  if (!gameObject()->activeInHierarchy()) return;
  StopEffect();
  IsPlayIng = true;
  Corout = StartCoroutine(EffectLoop());
}

void MakeMoneyButton::StopEffect() {
  StopCoroutine(Corout);
  Corout.Reset();
  IsPlayIng = false;
  if (Particle) {
    DOKill(Particle);
    for (int i = 0; i < Particle->childCount(); ++i) DOKill(Particle->GetChild(i));
    Particle->SetActive(false);
  }
}

Routine MakeMoneyButton::EffectLoop() {
  while (IsPlayIng) {
    PlayOnce();
    co_await Wait(kEffectPeriod);
  }
  Corout.Reset();
}

// Sparkles fly out of the button and fade while the label bounces. Every burst plays the same
// tweens: made on the first, they are restarted after, so a burst allocates nothing.
void MakeMoneyButton::PlayOnce() {
  ++m_EffectsPlayed;
  if (Ani) {
    if (m_Bounce.IsActive()) {
      m_Bounce.Complete();
      m_Bounce.Restart();
    } else {
      DOKill(Ani, true);
      m_Bounce = DOPunchScale(Ani, {kBounce, kBounce, 0}, 0.6f, 6, 0.6f).SetAutoKill(false);
    }
  }
  if (!Particle) return;
  Particle->SetActive(true);
  m_Bursts.resize(static_cast<size_t>(Particle->childCount()));
  for (int i = 0; i < Particle->childCount(); ++i) {
    GameObject* sparkle = Particle->GetChild(i);
    SequenceHandle& burst = m_Bursts[static_cast<size_t>(i)];
    if (!burst.IsActive()) DOKill(sparkle);
    const float angle = static_cast<float>(i) / static_cast<float>(Particle->childCount()) * 6.2831853f + 0.3f;
    sparkle->rect().anchoredPosition = {std::cos(angle) * 60, std::sin(angle) * 30};
    sparkle->rect().localScale = {0.4f, 0.4f, 1};
    auto* fade = sparkle->GetComponent<CanvasGroup>();
    if (fade) fade->alpha = 1;
    if (burst.IsActive()) {
      burst.Restart();
      continue;
    }
    burst = DOSequence(sparkle).SetAutoKill(false);
    burst.Append(DOAnchorPos(sparkle, {std::cos(angle) * 190, std::sin(angle) * 80}, 0.8f).SetEase(Ease::OutCubic));
    burst.Join(DOScale(sparkle, 1.0f, 0.35f).SetEase(Ease::OutBack));
    if (fade) burst.Insert(0.4f, DOFade(fade, 0, 0.4f));
  }
}

GameObject* MakeMoneyButton::Build(GameObject* parent) {
  using namespace UiBuild;
  GameObject* root = Node("m_MakeMoneyBtn", parent, {0, 0}, {330, 110});
  GameObject* sparkles = Fill("Particle", root);
  for (int i = 0; i < kSparkles; ++i) {
    GameObject* sparkle = Node("Sparkle", sparkles, {0, 0}, {46, 46});
    AddSprite(sparkle, "ui/star.png")->raycastTarget = false;
    // Springing open, each frame's size was a new scaled copy of the star; it fades by its
    // group, which leaves the picture as it is.
    sparkle->AddComponent<CachedLayer>()->heldScale = kSparkleLargest;
    sparkle->AddComponent<CanvasGroup>();
  }
  sparkles->SetActive(false);

  GameObject* body = Fill("Body", root);
  Image* pill = AddImage(body, Color(0.1f, 0.08f, 0.2f, 0.55f), ImageShape::RoundedRect, 55);
  pill->raycastTarget = false;
  GameObject* icon = Node("CashIcon", body, {-118, 4}, {120, 120});
  AddSprite(icon, "ui/cash.png")->raycastTarget = false;
  Text* label = AddText(Node("BalanceText", body, {40, 0}, {210, 90}), "$0.00", 50, Color::White());
  label->bestFit = true;
  label->shadowColor = Color(0, 0, 0, 0.35f);
  label->raycastTarget = false;
  // The bounce draws one picture of the pill, made at its resting size so that it rests crisp;
  // the icon reaches past its edge.
  auto* bounce = body->AddComponent<CachedLayer>();
  bounce->heldScale = 1;
  bounce->margin = 20;

  // The whole pill is the button.
  AddImage(root, Color::Clear());
  root->AddComponent<Button>();
  auto* button = root->AddComponent<MakeMoneyButton>();
  button->Btn = root->AddComponent<ButtonTouchEffect>();
  button->Particle = sparkles;
  button->Ani = body;
  button->BalanceText = label;
  return root;
}
