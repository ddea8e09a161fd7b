/*
 * Shows the stored coin count and flies coins from a reward into the counter's icon. A coin event
 * reaches AddCoinAnimation, which may credit the coins and then has StartCoinAnimationUpDialog
 * make hidden ones. The CoinBurst routine launches these one after another and triggers the
 * refresh event, which comes back to MoneyChange and moves the text to the stored count. The text
 * on screen doubles as state, since a count-up starts from the number it shows. m_WaitingCoins
 * lists coins not yet launched, so that OnDisable can destroy them.
 */
#include "rewards/MoneyButton.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Random.h"
#include "engine/UiBuild.h"
#include "rewards/AddCoinInfo.h"
#include "screens/Theme.h"
#include "services/audio/AudioModule.h"
#include "storage/PlayerDataModule.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;

namespace {
constexpr const char* kMaxShownText = "99999+";
constexpr int kBurstCoins = 8;
constexpr float kBurstRefreshDelay = 0.5f;

int StoredCoin() { return PlayerDataModule::Instance().Coin(); }

EventDelegateCallback MoneyListener(MoneyButton* self) {
  return EventDelegateCallback::Bind(self, &MoneyButton::MoneyChange);
}
EventDelegateCallback CoinListener(MoneyButton* self) {
  return EventDelegateCallback::Bind(self, &MoneyButton::AddCoinAnimation);
}
EventDelegateCallback CanClickListener(MoneyButton* self) {
  return EventDelegateCallback::Bind(self,
                                     static_cast<void (MoneyButton::*)(EventInfo&)>(&MoneyButton::ControllerBtnEnable));
}
}  // namespace

void MoneyButton::Start() {
  auto& bus = EventManager::Instance();
  bus.RegisterEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM, MoneyListener(this));
  bus.RegisterEvent(EventName::UI_EVENT_COIN_ANIMATION, CoinListener(this));
  bus.RegisterEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, CanClickListener(this));
  m_Subscribed = true;
  ShowCoin();
}

void MoneyButton::OnDestroy() {
  // The count-up is ended before the unsubscribed return below, so it is killed even if Start
  // never ran.
  tweener.Kill();
  tweener.Reset();
  if (!m_Subscribed || !EventManager::CheckInstance()) return;
  auto& bus = EventManager::Instance();
  bus.RemoveEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM, MoneyListener(this));
  bus.RemoveEvent(EventName::UI_EVENT_COIN_ANIMATION, CoinListener(this));
  bus.RemoveEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, CanClickListener(this));
}

// CoinBurst takes a coin off this list just before launching it, so coins already in flight are
// not touched here and destroy themselves on arrival.
void MoneyButton::OnDisable() {
  // The burst routine stops with the counter; its hidden coins would never fly.
  for (auto& coin : m_WaitingCoins)
    if (coin) GameObject::Destroy(coin.Get());
  m_WaitingCoins.clear();
}

void MoneyButton::AddListener(std::function<void()> ShoppingCartButtonClick) {
  if (ShoppingButton) ShoppingButton->AddListener(std::move(ShoppingCartButtonClick), false, "");
}

void MoneyButton::ControllerBtnEnable(EventInfo& info) {
  // An event whose value is not a bool is ignored.
  if (const bool* state = std::any_cast<bool>(&info.Value)) ControllerBtnEnable(*state);
}

void MoneyButton::ControllerBtnEnable(bool State) {
  if (ShoppingButton) ShoppingButton->ControllerBtnEnable(State);
}

std::string MoneyButton::GetMoneyStr(int Money) { return Money < kMaxShown ? std::to_string(Money) : kMaxShownText; }

void MoneyButton::ShowCoin() {
  if (CoinText) CoinText->text = GetMoneyStr(StoredCoin());
}

void MoneyButton::MoneyChange(EventInfo&) {
  if (!CoinText) return;
  const std::string& shown = CoinText->text;
  int start = 0;
  // The whole text must be one number to serve as a starting point. Empty text and "99999+", where
  // parsing stops at the plus sign, go straight to ShowCoin.
  const auto parsed = std::from_chars(shown.data(), shown.data() + shown.size(), start);
  const bool counting = !shown.empty() && shown != kMaxShownText && parsed.ec == std::errc() &&
                        parsed.ptr == shown.data() + shown.size();
  if (counting) {
    // The start was read from the text, so a count-up interrupted halfway goes on from the number
    // on screen and does not jump back.
    tweener.Kill();
    tweener.Reset();
    const int coin = StoredCoin();
    // The subtraction is done in 64 bits so that it cannot overflow an int. A loss, or a gain no
    // larger than the threshold, falls through and is shown at once.
    if (static_cast<int64_t>(coin) - start > kCountUpThreshold) {
      Ref<MoneyButton> self(this);
      tweener = Tweens().Number(static_cast<float>(start), static_cast<float>(coin), 1.0f, [self](float value) {
        if (self && self->CoinText) self->CoinText->text = GetMoneyStr(static_cast<int>(std::floor(value)));
      });
      detail::Bind(tweener, gameObject()).OnComplete([self] {
        if (!self) return;
        self->tweener.Reset();
        // The closing text is read from the store again, which corrects float rounding in large
        // counts and takes in a change made during the second of counting.
        self->ShowCoin();
      });
      return;
    }
  }
  ShowCoin();
}

void MoneyButton::AddCoinAnimation(EventInfo& eventInfo) {
  const auto* info = std::any_cast<AddCoinInfo>(&eventInfo.Value);
  if (!info) return;
  // The store is credited before the coins fly, so the balance does not depend on the animation
  // finishing. Without addCoin only the flight plays. The number of coins flown is fixed and says
  // nothing about the amount.
  if (info->addCoin) PlayerDataModule::Instance().UpdateMoney(info->coin, false);
  StartCoinAnimationUpDialog(info->vector3, kBurstCoins, kBurstRefreshDelay, nullptr, false);
}

GameObject* MoneyButton::MakeFlyingCoin(Vector3 startPosition) {
  GameObject* coin = GameObject::Create(m_CoinObj ? m_CoinObj->name() : "Coin", m_CoinCollectParent);
  // The coin stays hidden until LaunchCoin, as the whole burst is made up front but leaves one by
  // one.
  coin->SetActive(false);
  if (m_CoinObj) {
    // Copying the template's rect overwrites all of it, so the scale and the world position must
    // be set after this. The scale of 1.3 shrinks to 1 on the way to the icon.
    coin->rect() = m_CoinObj->rect();
    if (const auto* picture = m_CoinObj->GetComponent<Image>()) {
      Image* copy = UiBuild::AddSprite(coin, picture->sprite, picture->color);
      copy->preserveAspect = picture->preserveAspect;
      copy->raycastTarget = false;
    }
  }
  coin->rect().localScale = {1.3f, 1.3f, 1.3f};
  coin->SetWorldPosition({startPosition.x, startPosition.y});
  return coin;
}

void MoneyButton::StartCoinAnimationUpDialog(Vector3 startPosition, int number, float callbackDelayTime,
                                             std::function<void()> completeCallback, bool /*upDialog*/) {
  // A counter that is not visible, or has no layer for the coins, skips the flight and just shows
  // the stored count.
  if (!gameObject()->activeInHierarchy() || !m_CoinCollectParent) {
    ShowCoin();
    return;
  }
  AudioModule::Instance().PlayAudioEffect("coin_collect_start");
  std::vector<Ref<GameObject>> coins;
  for (int i = 0; i < number; ++i) {
    coins.emplace_back(MakeFlyingCoin(startPosition));
    // The routine's list and the waiting list refer to the same coins: one to launch them, the
    // other to clean up if the counter is disabled first.
    m_WaitingCoins.push_back(coins.back());
  }
  StartCoroutine(CoinBurst(std::move(coins), callbackDelayTime, std::move(completeCallback)));
}

// Scatter, then curve into the icon: the first control point keeps the scatter's x, the second
// arrives level with the icon, so every coin swings in from the side.
void MoneyButton::LaunchCoin(GameObject* coin) {
  coin->SetActive(true);
  const float dx = static_cast<float>(Random::Range(-220, 220));
  const float dy = static_cast<float>(Random::Range(-220, 220));
  const Vector2 e = coin->WorldPosition() + Vector2{dx, dy};
  const Vector2 t = CoinIconTrf ? CoinIconTrf->WorldPosition() : gameObject()->WorldPosition();
  const Vector2 c1{e.x, e.y + (t.y - e.y) / 3};
  // With the scatter end at (0, 0) and the icon at (300, 600), the control points are (0, 200) and
  // (200, 600).
  const Vector2 c2{t.x - (t.x - e.x) / 3, t.y};
  auto seq = DOSequence(coin);
  seq.Append(DOMove(coin, e, 0.4f));
  seq.Append(DOPath(coin, {c1, c2, t}, 0.3f));
  // The shrink is joined to the path, so both run together after the scatter; a coin lives 0.4 +
  // 0.3 = 0.7 s from its launch.
  seq.Join(DOScale(coin, 1.0f, 0.3f));
  seq.OnComplete([coin] {
    AudioModule::Instance().PlayAudioEffect("coin_collect");
    GameObject::Destroy(coin);
  });
}

// The list and the callback are taken by value, so they live in the coroutine's own frame across
// the waits.
Routine MoneyButton::CoinBurst(std::vector<Ref<GameObject>> coins, float callbackDelayTime,
                               std::function<void()> completeCallback) {
  if (!gameObject()->activeInHierarchy()) {
    ShowCoin();
    co_return;
  }
  for (auto& coin : coins) {
    co_await Wait(0.05);
    std::erase(m_WaitingCoins, coin);
    // A coin may have been destroyed while it waited, so its Ref is tested before use.
    if (coin) LaunchCoin(coin.Get());
  }
  // For a burst of 8 coins and a delay of 0.5 s, the last coin leaves at 0.4 s and the refresh
  // comes at 0.9 s, while coins are still landing. The last one lands at about 1.1 s, just before
  // the callback at 1.2 s.
  co_await Wait(callbackDelayTime);
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM);
  co_await Wait(0.3);
  if (completeCallback) completeCallback();
}

GameObject* MoneyButton::Build(GameObject* parent) {
  using namespace UiBuild;
  GameObject* root = Node("MoneyBtn", parent, {0, 0}, {330, 100});
  AddImage(root, Color(0.1f, 0.08f, 0.2f, 0.55f), ImageShape::RoundedRect, 50)->raycastTarget = false;

  GameObject* icon = Node("CoinIcon", root, {-130, 0}, {104, 104});
  AddSprite(icon, "ui/coin.png")->raycastTarget = false;

  GameObject* label = Node("CoinText", root, {5, 0}, {170, 90});
  // The text stays empty until Start calls ShowCoin.
  Text* text = AddText(label, "", 52, Color::White());
  text->bestFit = true;
  text->shadowColor = Color(0, 0, 0, 0.35f);

  GameObject* shop = Node("ShoppingButton", root, {128, 0}, {76, 76});
  AddImage(shop, Theme::Accent, ImageShape::Circle);
  GameObject* plus = Fill("Plus", shop);
  AddText(plus, "+", 64, Color::White());
  shop->AddComponent<Button>();
  auto* touch = shop->AddComponent<ButtonTouchEffect>();

  // A template that is never shown itself: MakeFlyingCoin copies its rect, sprite and colour, so a
  // change here changes the flying coins.
  GameObject* coinTemplate = Node("CoinObj", root, {0, 0}, {72, 72});
  AddSprite(coinTemplate, "ui/coin.png")->raycastTarget = false;
  coinTemplate->SetActive(false);

  // Flying coins start at rewards inside dialogs, so they draw above every panel.
  GameObject* layer = Node("CoinCollectParent", root, {0, 0}, {0, 0});
  layer->AddComponent<Canvas>()->sortingLayer = SortingLayer::UpDialog;

  auto* counter = root->AddComponent<MoneyButton>();
  counter->CoinText = text;
  counter->ShoppingButton = touch;
  counter->CoinIconTrf = icon;
  counter->m_CoinObj = coinTemplate;
  counter->m_CoinCollectParent = layer;
  return root;
}
