/*
 * Pays out level, piggy-bank and wheel rewards through PlayerDataModule, and keeps an unpaid wheel
 * reward as one line of text in the preferences. WinLuckyPlateReward stores that line,
 * MultiplyLuckyPlateReward rewrites it with its flag raised, and PayLuckyPlateReward parses it,
 * overwrites the key and credits the reward. No state is held here, so a later run can pick up a
 * stored reward. Where several values change together, a Transaction is opened before the first
 * write and committed after the last.
 */
#include "storage/RewardPayments.h"

#include <cstdio>
#include <string>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"

namespace RewardPayments {
namespace {

std::string Encode(const RewardInfo& r, bool multiplied) {
  return std::to_string(static_cast<int>(r.Type)) + "," + std::to_string(r.Count) + "," + std::to_string(r.Rate) + "," +
         (multiplied ? "1" : "0") + "," + std::to_string(r.Index);
}

}  // namespace

int CompleteLevel(PlayerDataModule& data, int extraWords) {
  engine::Preferences::Transaction change;
  // Read before the pay-in, because the caller gets the old content. With 40 coins, 3 extra words
  // and a capacity above 40, SetPiggyBankCoins receives 40 + 10 * 3 = 70 and 40 is returned.
  const int before = data.PiggyBankCoins();
  data.SetCurrentLevel(data.CurrentLevel() + 1);
  if (extraWords > 0 && before < PlayerDataModule::COINS_FULL)
    data.SetPiggyBankCoins(before + PiggyBankCoinsPerExtraWord * extraWords);
  change.Commit();
  return before;
}

int PayChapterBox(PlayerDataModule& data, int completedLevel) {
  if (completedLevel <= 0 || completedLevel % ChapterLevelNum != 0) return 0;
  const int coins = engine::Random::Range(ChapterBoxMinCoins, ChapterBoxMaxCoins + 1);
  data.UpdateMoney(coins, false);
  return coins;
}

int PayOutPiggyBank(PlayerDataModule& data) {
  engine::Preferences::Transaction change;
  const int coins = data.PiggyBankCoins();
  // Leaves before any write, so the uncommitted transaction holds nothing.
  if (coins <= 0) return 0;
  data.UpdateMoney(coins, false);
  data.SetPiggyBankCoins(0);
  change.Commit();
  return coins;
}

void WinLuckyPlateReward(const RewardInfo& reward, bool spendSpin) {
  engine::Preferences::Transaction change;
  if (spendSpin) EventManager::Instance().TriggerEvent(EventName::GAME_TRUNTABLE_SPIN);
  PlayerPrefsUtil::SetString(LuckyPlatePendingKey, Encode(reward, false));
  change.Commit();
}

std::optional<RewardInfo> PendingLuckyPlateReward(bool* multiplied) {
  const std::string text = PlayerPrefsUtil::GetString(LuckyPlatePendingKey);
  // All five fields must parse. "0,5,3,1,4" gives type 0, count 5, rate 3, multiplied, index 4;
  // the index comes last in the text but second in RewardInfo.
  int type = 0, count = 0, rate = 0, rated = 0, index = 0;
  if (text.empty() || std::sscanf(text.c_str(), "%d,%d,%d,%d,%d", &type, &count, &rate, &rated, &index) != 5)
    return std::nullopt;
  if (type < 0 || type > static_cast<int>(RewardType::Type::Money)) return std::nullopt;
  if (multiplied) *multiplied = rated == 1;
  return RewardInfo{static_cast<RewardType::Type>(type), index, count, rate};
}

bool MultiplyLuckyPlateReward() {
  bool multiplied = false;
  const std::optional<RewardInfo> reward = PendingLuckyPlateReward(&multiplied);
  if (!reward || multiplied) return false;
  // Count is stored unmultiplied and only the flag changes, so the multiplication happens once, at
  // payment.
  PlayerPrefsUtil::SetString(LuckyPlatePendingKey, Encode(*reward, true));
  return true;
}

std::optional<RewardInfo> PayLuckyPlateReward(PlayerDataModule& data) {
  bool multiplied = false;
  std::optional<RewardInfo> reward = PendingLuckyPlateReward(&multiplied);
  engine::Preferences::Transaction change;
  // Overwritten in the same transaction as the payment, and also when the stored text could not be
  // parsed.
  PlayerPrefsUtil::SetString(LuckyPlatePendingKey, "");
  if (reward) {
    // A count of 5 at rate 3 pays 15, and the returned reward carries the 15.
    if (multiplied) reward->Count *= reward->Rate;
    if (reward->Type == RewardType::Type::Coin) {
      data.UpdateMoney(reward->Count, false);
    } else if (const std::optional<PropType> prop = PropTypeOfReward(reward->Type)) {
      data.AddProp(*prop, reward->Count, true);
    }  // the cash cell pays nothing
  }
  change.Commit();
  return reward;
}

}  // namespace RewardPayments
