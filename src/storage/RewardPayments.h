#pragma once
// The payments that move several keys at once, each one transaction, so a killed game has either
// paid in full or not at all: a level's end with the piggy-bank coins it earned, the piggy bank
// emptied into the coins, and a lucky-wheel reward from the spin that won it to its payment.
// What the screens show comes after the payment; a kill during an animation loses nothing.
#include <optional>

#include "storage/RewardInfo.h"

class PlayerDataModule;

namespace RewardPayments {

constexpr int PiggyBankCoinsPerExtraWord = 10;
// Preference key of a wheel reward won and not yet paid: "type,count,rate,multiplied".
constexpr const char* LuckyPlatePendingKey = "LuckyPlatePending";

// Advances "CurrentLevel" and pays 10 coins per extra word into the piggy bank (capped at its
// capacity), in one transaction that the caller's own (clearing the level's record) joins.
// Returns the bank's content before the pay-in, from which the screen counts up.
int CompleteLevel(PlayerDataModule& data, int extraWords);

// Every tenth level's end pays a chapter box of 20 to 50 coins, credited here (the caller's
// level-end transaction holds it); returns the coins, 0 for any other level. `completedLevel`
// is the level's number as shown, from 1.
int PayChapterBox(PlayerDataModule& data, int completedLevel);
constexpr int ChapterLevelNum = 10;
constexpr int ChapterBoxMinCoins = 20, ChapterBoxMaxCoins = 50;

// Moves the bank's whole content into the coins and empties it; returns the coins paid.
int PayOutPiggyBank(PlayerDataModule& data);

// A wheel spin's reward, won when the spin starts. `spendSpin` (the first spin of an opening)
// spends a held spin in the same transaction, through the bus event the player data listens to.
void WinLuckyPlateReward(const RewardInfo& reward, bool spendSpin);
// The pending reward counts `Rate` times over; false (and nothing changed) when there is none or
// it is multiplied already.
bool MultiplyLuckyPlateReward();
std::optional<RewardInfo> PendingLuckyPlateReward(bool* multiplied = nullptr);
// Pays the pending reward and forgets it; returns the reward with the amount paid in `Count`, or
// none when nothing was pending. Coins are credited here; the caller only shows them.
std::optional<RewardInfo> PayLuckyPlateReward(PlayerDataModule& data);

}  // namespace RewardPayments
