/*
 * Animates extra-word coins flying into the piggy bank while a badge counts down.
 * CollectExtraCoins prepares the bank and the badge and starts the Collect routine, which launches
 * the coins at intervals, waits until they have all landed, lets the bank settle and then runs the
 * callback. The landing counter is shared between the routine and the tween callbacks.
 */
#include "rewards/ExtraCoinsCollector.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Tweens.h"
#include "engine/UiBuild.h"
#include "rewards/PiggyBank.h"
#include "screens/Theme.h"
#include "storage/RewardPayments.h"

using namespace engine;

// Up to the maximum each word gets its own coin: 3 words give 3 coins, 20 give 8, and a negative
// count gives 0.
int ExtraCoinsCollector::FlyingCoins(int words) { return std::clamp(words, 0, MaxFlyingCoins); }

int ExtraCoinsCollector::CountAfterCoin(int words, int flying, int i) {
  if (flying <= 0) return 0;
  // With 20 words and 8 coins each coin stands for 2.5 words: after i = 0, 17.5 are left and show
  // as 18; after i = 2, 12.5 show as 12.
  const double left = words - static_cast<double>(words) / flying * (i + 1);
  return static_cast<int>(std::nearbyint(std::max(0.0, left)));  // the default rounding is half to even
}

void ExtraCoinsCollector::CollectExtraCoins(int words, int bankBefore, std::function<void()> callback) {
  // The callback still runs here, so a caller waiting for it can go on. Past this point words is
  // at least 1, which keeps the division in Collect away from zero.
  if (words <= 0 || !m_PiggyBank) {
    if (callback) callback();
    return;
  }
  m_Collecting = true;
  m_PiggyBank->BeginPayIn(bankBefore);
  ShowCount(words);
  if (m_StandIn) {
    m_StandIn->SetActive(true);
    m_StandIn->rect().localScale = {0, 0, 0};
    DOScale(m_StandIn, 1.0f, 0.2f).SetEase(Ease::OutBack);
  }
  StartCoroutine(Collect(words, std::move(callback)));
}

void ExtraCoinsCollector::ShowCount(int count) {
  if (m_NumText) m_NumText->text = std::to_string(count);
}

GameObject* ExtraCoinsCollector::MakeCoin() {
  GameObject* layer = m_EffectRect ? m_EffectRect : gameObject();
  GameObject* coin = UiBuild::Node("FlyingCoin", layer, {0, 0}, {72, 72});
  UiBuild::AddSprite(coin, "ui/coin.png")->raycastTarget = false;
  coin->rect().localScale = {0.8f, 0.8f, 0.8f};
  return coin;
}

// The parameters are taken by value so that they live in the routine's own frame across its waits.
Routine ExtraCoinsCollector::Collect(int words, std::function<void()> callback) {
  const int flying = FlyingCoins(words);
  // Converted to float before dividing, so an uneven share keeps its fraction.
  const float value = static_cast<float>(RewardPayments::PiggyBankCoinsPerExtraWord * words) / flying;
  auto arrived = std::make_shared<int>(0);
  Ref<PiggyBank> bank(m_PiggyBank);
  for (int i = 0; i < flying; ++i) {
    GameObject* coin = MakeCoin();
    ShowCount(CountAfterCoin(words, flying, i));
    GameObject* target = bank && bank->GetCoinParent() ? bank->GetCoinParent() : nullptr;
    const Vector2 to = target ? target->WorldPosition() : coin->WorldPosition();
    Ref<GameObject> ref(coin);
    DOMove(coin, to, CoinFlightTime).SetEase(Ease::Linear).OnComplete([bank, ref, value, arrived] {
      // Counted before the bank is checked, so the wait below still ends if the bank was destroyed
      // during the flight.
      ++*arrived;
      if (bank && ref) bank->ShowAddCoinsNum(ref.Get(), value);
      else if (ref) GameObject::Destroy(ref.Get());
    });
    if (i + 1 < flying) co_await Wait(CoinInterval);
  }
  // The last of 8 coins leaves at about 1.4 s and lands near 1.9 s, so the loop ends before the
  // flights do.
  co_await Until([arrived, flying] { return *arrived >= flying; });
  ShowCount(0);
  co_await Wait(SettleDelay);
  if (bank) bank->ShowAddCoinsNum(nullptr, -1);
  // Cleared before the callback, which therefore sees IsCollecting() as false.
  m_Collecting = false;
  if (m_StandIn) {
    Ref<GameObject> standIn(m_StandIn);
    DOScale(m_StandIn, 0.0f, 0.2f).SetEase(Ease::InBack).OnComplete([standIn] {
      if (standIn) standIn->SetActive(false);
    });
  }
  if (callback) callback();
}

ExtraCoinsCollector* ExtraCoinsCollector::Build(GameObject* parent, Vector2 position) {
  using namespace UiBuild;
  GameObject* root = Node("ExtraCoins", parent, position, {150, 150});
  GameObject* badge = Node("Badge", root, {0, 0}, {150, 150});
  Image* face = AddImage(badge, Theme::Accent, ImageShape::Circle);
  face->outlineWidth = 8;
  face->outlineColor = Color::White();
  face->raycastTarget = false;
  GameObject* label = Node("ExtraCoinsNum", badge, {0, 2}, {120, 90});
  Text* text = AddText(label, "0", 64, Color::White());
  text->wrap = false;
  text->bestFit = true;
  text->shadowColor = Color(0, 0, 0, 0.3f);
  GameObject* effect = Node("EffectRect", root, {0, 0}, {0, 0});

  // The collector lives on the parent so that hiding the badge never stops its routine.
  auto* collector = parent->AddComponent<ExtraCoinsCollector>();
  collector->m_EffectRect = effect;
  collector->m_NumText = text;
  collector->m_StandIn = root;
  root->SetActive(false);
  return collector;
}
