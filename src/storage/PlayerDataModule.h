#pragma once
// The single gateway to the player's economy and settings: coins, props, piggy-bank coins,
// wheel spins, the cash balance and its ladder, sound switches, the cash server's identity, the
// daily-reward schedule and the reward tables. Every persistent value is read from and written
// to the preference store on each access; only the parsed ladder and the fixed tables live in
// memory. Main thread only.
#include <cstdint>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Decimal.h"
#include "core/EventInfo.h"
#include "core/Singleton.h"
#include "storage/CashLadder.h"
#include "storage/DBPlayerData.h"
#include "storage/GameDefine.h"
#include "storage/RewardInfo.h"
#include "storage/SetCountChange.h"

class PlayerDataModule : public Singleton<PlayerDataModule> {
 public:
  static constexpr int COINS_FULL = 200;  // piggy-bank capacity
  static constexpr int CashTotalDollars = 100;

  // What the module needs of the services above it; the owner hands it in.
  struct Links {
    // The remote configuration's vibration value; none (or unset) while no value is known, in
    // which case a remote-settings event changes nothing and the remote value may still apply later.
    std::function<std::optional<bool>()> RemoteVibrateValue;
    // Play (true) or pause (false) the background music; unset, the engine's music is resumed or
    // paused directly.
    std::function<void(bool play)> MusicStateChanged;
  };
  explicit PlayerDataModule(Links links = {}) : m_Links(std::move(links)) {}
  ~PlayerDataModule() override { Destroy(); }

  SetCountChange SetCoinCountChange;
  SetCountChange SetPropShuffleNumChange;
  SetCountChange SetPropHintLetterNumChange;
  SetCountChange SetPropHintZadaNumChange;

  void OnInit() override;
  void Destroy() override;

  // ---- properties ----
  int CurrentLevel() const;
  void SetCurrentLevel(int value);
  int Coin() const;
  int PropShuffleNum() const;
  int PropHintLetterNum() const;
  int PropHintZadaNum() const;
  int PiggyBankCoins() const;
  void SetPiggyBankCoins(int value);  // kept within 0..COINS_FULL
  int LuckyPlateNum() const;
  Decimal Balance() const;
  int BalanceLevel() const;
  int BalanceConfig() const;
  void SetBalanceConfig(int value);
  std::string PID() const;
  void SetPID(const std::string& value);
  int UID() const;
  void SetUID(int value);
  bool AudioEffectState() const;
  void SetAudioEffectState(bool value);
  bool AudioMusicState() const;
  void SetAudioMusicState(bool value);
  bool VibrateState() const;
  void SetVibrateState(bool value);  // the player's choice: remote configuration no longer overrides it

  // ---- operations ----
  void SetRemoteSetting(EventInfo& Info);
  bool IsCashAvailable() const;
  void SetPlayerData(const DBPlayerData* PlayerData);
  void UpdateBalance(const Decimal& ProcessMoney);
  void BalanceLevelUp();

  // Chooses ladder `version` (the last one when negative) from "Level/base", keeps it under
  // "CashNum" and stores `version` as BalanceConfig in every case. A missing resource, an index
  // past the last ladder or a malformed ladder leave the ladder and "CashNum" untouched.
  void UpdateCashConfig(int version);
  // False (and the ladder in memory untouched) for malformed text.
  bool InitCash(std::string_view cash);
  // The start-up ladder load: the stored "CashNum" when there is one, else a fresh choice. A stored
  // ladder that the shipped ladder of its BalanceConfig begins with and runs past is continued by
  // the shipped one's later steps (installs from before a longer catalogue); any other stays as is.
  void LoadBase();
  const CashData& GetCashData() const { return cashData; }
  CashStep NextCash(int level) const;
  Decimal GetLevelCash(int LevelNum) const;

  void UpdateMoney(int ProcessMoney, bool refreshUI);
  void AddProp(PropType propType, int num, bool refreshUI);
  bool UseProp(PropType propType);
  int GetPropNum(PropType propType) const;

  // A copy: the wheel cells and the video reward are shared tables.
  std::optional<RewardInfo> GetRewardInfo(RewardType::From from) const;
  const std::vector<RewardInfo>& GetTurntableRewardInfoList() const { return turntableRewardInfoList; }
  const RewardInfo& GetRewardedVideoRewardInfo() const { return RewardedVideoRewardInfo; }

  bool CanShowDailyRewardDialogByTime() const;
  bool CanShowDailyRewardDialog() const;
  void CheckDailyReward();
  void ShowDailyRewardRecord();

  void AddLuckyPlateNum(int num, bool isShowUI);
  void UseLuckyPlate(EventInfo& info);
  void UseLuckyPlate();
  static bool CheckNeedLuckyPlate(int level);

 private:
  Links m_Links;

  void SetPropShuffleNum(int value);
  void SetPropHintLetterNum(int value);
  void SetPropHintZadaNum(int value);
  void SetPropNum(PropType propType, int value);
  void SetLuckyPlateNum(int value);
  void SetBalance(const Decimal& value);
  void SetBalanceLevel(int value);
  void ContinueStoredLadder();

  CashData cashData;
  RewardInfo RewardedVideoRewardInfo{RewardType::Type::Coin, 0, GameDefine::WatchVideoRewardCoinsNum, 0};
  std::vector<RewardInfo> turntableRewardInfoList;
};
