#pragma once
// The level's end for its extra words: coins fly from the extra-word button into the piggy bank
// while the button's count runs down to 0. The coins were paid into the bank already (with the
// level's end, in one transaction); this only shows them arriving. 20 words: 8 coins of 25,
// the count 18, 15, 12, 10, 8, 5, 2, 0.
//
// The extra-word button takes this over by setting m_EffectRect and m_NumText to its own; until
// it exists, a small count badge (m_StandIn) stands where the button rests.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

class PiggyBank;

class ExtraCoinsCollector : public engine::Component {
 public:
  static constexpr int MaxFlyingCoins = 8;
  static constexpr float CoinFlightTime = 0.5f, CoinInterval = 0.2f, SettleDelay = 0.4f;

  engine::GameObject* m_EffectRect = nullptr;  // the coins start at its origin and fly in its layer
  engine::Text* m_NumText = nullptr;
  engine::GameObject* m_StandIn = nullptr;     // shown only while the coins fly
  PiggyBank* m_PiggyBank = nullptr;

  // What the count shows after coin i (0-based) of `flying` has left, for `words` extra words:
  // the words still to go, rounded half to even.
  static int CountAfterCoin(int words, int flying, int i);
  static int FlyingCoins(int words);

  // `words` extra words were paid in; the bank held `bankBefore` coins before. `callback` runs
  // when the bank has settled (at once without extra words).
  void CollectExtraCoins(int words, int bankBefore, std::function<void()> callback);
  bool IsCollecting() const { return m_Collecting; }

  // The stand-in badge and the collector on it, under `parent` at (x, y).
  static ExtraCoinsCollector* Build(engine::GameObject* parent, engine::Vector2 position);

 private:
  engine::Routine Collect(int words, std::function<void()> callback);
  engine::GameObject* MakeCoin();
  void ShowCount(int count);

  bool m_Collecting = false;
};
