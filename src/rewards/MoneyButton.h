#pragma once
// The coin counter with its shop button. Every coin reward lands here: it credits the coins,
// flies a burst of coins from the reward to its icon and then counts the number up.
#include <functional>
#include <string>
#include <vector>

#include "core/EventInfo.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"

class ButtonTouchEffect;

class MoneyButton : public engine::Component {
 public:
  static constexpr int kMaxShown = 100000;
  static constexpr int kCountUpThreshold = 20;

  engine::Text* CoinText = nullptr;
  ButtonTouchEffect* ShoppingButton = nullptr;
  engine::GameObject* CoinIconTrf = nullptr;
  // Template of one flying coin (inactive): its rectangle and picture are copied.
  engine::GameObject* m_CoinObj = nullptr;
  // Layer the flying coins are drawn in (above dialogs).
  engine::GameObject* m_CoinCollectParent = nullptr;
  engine::TweenHandle tweener;

  void Start() override;
  void OnDestroy() override;
  void OnDisable() override;

  void AddListener(std::function<void()> ShoppingCartButtonClick);
  void ControllerBtnEnable(EventInfo& info);
  void ControllerBtnEnable(bool State);
  static std::string GetMoneyStr(int Money);
  void MoneyChange(EventInfo& eventInfo);
  void AddCoinAnimation(EventInfo& eventInfo);
  void StartCoinAnimationUpDialog(engine::Vector3 startPosition, int number, float callbackDelayTime,
                                  std::function<void()> completeCallback, bool upDialog);

  // Builds the counter ("MoneyBtn") under `parent`; the caller places it.
  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void ShowCoin();
  engine::GameObject* MakeFlyingCoin(engine::Vector3 startPosition);
  void LaunchCoin(engine::GameObject* coin);
  engine::Routine CoinBurst(std::vector<engine::Ref<engine::GameObject>> coins, float callbackDelayTime,
                            std::function<void()> completeCallback);

  bool m_Subscribed = false;
  // Coins made for a burst and not launched yet (hidden); dropped if the burst is cut off.
  std::vector<engine::Ref<engine::GameObject>> m_WaitingCoins;
};
