/*
 * Turns earning, spending and settings changes into read-modify-write steps on the preference
 * store: a getter supplies the current value, the operation bounds it, and a setter writes it
 * back. Coin and prop changes then reach listeners through the change members, with bus events on
 * top for refreshes. The cash ladder takes its own path, from stored text or the shipped resource
 * through parsing into cashData, which NextCash and GetLevelCash consult. OnInit must run before a
 * wheel reward is drawn, and LoadBase, UpdateCashConfig or InitCash before ladder lookups.
 */
#include "storage/PlayerDataModule.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/DateTime.h"
#include "core/EventManager.h"
#include "core/EventName.h"
#include "core/Util.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "storage/PlayerPrefsUtil.h"


namespace {

constexpr const char* kLadderResource = "Level/base";

// Counters are 32-bit in the store; sums that would leave that range stop at its edge.
int ClampToInt(int64_t value) {
  // The limits are widened to int64_t for the comparison, so the final cast cannot lose bits.
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void PlayerDataModule::OnInit() {
  auto& bus = EventManager::Instance();
  // UseLuckyPlate is overloaded, so the cast picks the EventInfo& form. Destroy must bind the same
  // object and member when it removes the handler.
  bus.RegisterEvent(EventName::GAME_TRUNTABLE_SPIN,
                    EventDelegateCallback::Bind(this, static_cast<void (PlayerDataModule::*)(EventInfo&)>(&PlayerDataModule::UseLuckyPlate)));
  bus.RegisterEvent(EventName::REMOTESETTING_CALLBACK, EventDelegateCallback::Bind(this, &PlayerDataModule::SetRemoteSetting));

  using T = RewardType::Type;
  // Fields are type, cell, count, rate. The cell number must equal the entry's position, because
  // GetRewardInfo looks the drawn cell up by position: cell 2 is the Money reward with count 9 and
  // rate 0.
  turntableRewardInfoList = {
      {T::HintZada, 0, 1, 2}, {T::Coin, 1, 100, 3}, {T::Money, 2, 9, 0},      {T::Coin, 3, 50, 6},
      {T::Shuffle, 4, 2, 2},  {T::HintLetter, 5, 2, 2}, {T::Shuffle, 6, 1, 3}, {T::HintLetter, 7, 1, 3},
  };
}

// The destructor calls this too, so an explicit Destroy is followed by a second run. The handlers
// hold a pointer to this object and must be gone before it is.
void PlayerDataModule::Destroy() {
  if (EventManager::CheckInstance()) {
    auto& bus = EventManager::Instance();
    bus.RemoveEvent(EventName::GAME_TRUNTABLE_SPIN,
                    EventDelegateCallback::Bind(this, static_cast<void (PlayerDataModule::*)(EventInfo&)>(&PlayerDataModule::UseLuckyPlate)));
    bus.RemoveEvent(EventName::REMOTESETTING_CALLBACK, EventDelegateCallback::Bind(this, &PlayerDataModule::SetRemoteSetting));
  }
  Singleton<PlayerDataModule>::Destroy();
}

// ---- properties ----

int PlayerDataModule::CurrentLevel() const {
  const int stored = PlayerPrefsUtil::GetInt(GameDefine::CurrentLevel, 0);
  // The play screen steps one level either way from here; a stored counter at either end of
  // the int range (or below the first level) would overflow doing so.
  const int level = std::clamp(stored, 0, std::numeric_limits<int>::max() - 1);
  // Only the returned value is corrected; the stored counter stays as it is until SetCurrentLevel
  // writes a new one.
  if (level != stored) engine::Log::Error("stored CurrentLevel {} is out of range; read as {}", stored, level);
  return level;
}
void PlayerDataModule::SetCurrentLevel(int value) { PlayerPrefsUtil::SetInt(GameDefine::CurrentLevel, value); }

// The default start amount applies until the first write; UpdateMoney adds to it and stores the
// sum.
int PlayerDataModule::Coin() const { return PlayerPrefsUtil::GetInt(GameDefine::PlayerCoin, GameDefine::DefaultPlayerCoin); }

int PlayerDataModule::PropShuffleNum() const { return PlayerPrefsUtil::GetInt(GameDefine::PropShuffleNum, 0); }
int PlayerDataModule::PropHintLetterNum() const { return PlayerPrefsUtil::GetInt(GameDefine::PropHintLetterNum, 0); }
int PlayerDataModule::PropHintZadaNum() const { return PlayerPrefsUtil::GetInt(GameDefine::PropHintZadaNum, 0); }

void PlayerDataModule::SetPropShuffleNum(int value) {
  // The store is written before listeners run, so a listener that reads the count back sees the
  // new value. The other two prop setters keep the same order.
  PlayerPrefsUtil::SetInt(GameDefine::PropShuffleNum, value);
  SetPropShuffleNumChange.Invoke(value);
}
void PlayerDataModule::SetPropHintLetterNum(int value) {
  PlayerPrefsUtil::SetInt(GameDefine::PropHintLetterNum, value);
  SetPropHintLetterNumChange.Invoke(value);
}
void PlayerDataModule::SetPropHintZadaNum(int value) {
  PlayerPrefsUtil::SetInt(GameDefine::PropHintZadaNum, value);
  SetPropHintZadaNumChange.Invoke(value);
}

int PlayerDataModule::PiggyBankCoins() const { return PlayerPrefsUtil::GetInt(GameDefine::PiggyBankCoins, 0); }
void PlayerDataModule::SetPiggyBankCoins(int value) {
  // Out-of-range amounts are cut rather than refused: 250 is stored as 200 and -5 as 0.
  PlayerPrefsUtil::SetInt(GameDefine::PiggyBankCoins, std::clamp(value, 0, COINS_FULL));
}

int PlayerDataModule::LuckyPlateNum() const { return PlayerPrefsUtil::GetInt(GameDefine::LuckyPlateNum, 0); }
void PlayerDataModule::SetLuckyPlateNum(int value) { PlayerPrefsUtil::SetInt(GameDefine::LuckyPlateNum, value); }

Decimal PlayerDataModule::Balance() const {
  // Parsed once, on the first call. The result is dereferenced unchecked, so DefaultBalance has to
  // be valid decimal text.
  static const Decimal kDefault = *Decimal::Parse(GameDefine::DefaultBalance);
  return PlayerPrefsUtil::GetDecimal(GameDefine::Balance, kDefault);
}
void PlayerDataModule::SetBalance(const Decimal& value) { PlayerPrefsUtil::SetDecimal(GameDefine::Balance, value); }

int PlayerDataModule::BalanceLevel() const {
  return PlayerPrefsUtil::GetInt(GameDefine::PlayerBalanceLevel, GameDefine::DefaultPlayerBalanceLevel);
}
void PlayerDataModule::SetBalanceLevel(int value) { PlayerPrefsUtil::SetInt(GameDefine::PlayerBalanceLevel, value); }

int PlayerDataModule::BalanceConfig() const { return PlayerPrefsUtil::GetInt(GameDefine::PlayerBalanceConfig, 0); }
void PlayerDataModule::SetBalanceConfig(int value) { PlayerPrefsUtil::SetInt(GameDefine::PlayerBalanceConfig, value); }

std::string PlayerDataModule::PID() const { return PlayerPrefsUtil::GetString(GameDefine::PlayerID, ""); }
void PlayerDataModule::SetPID(const std::string& value) { PlayerPrefsUtil::SetString(GameDefine::PlayerID, value); }

int PlayerDataModule::UID() const { return PlayerPrefsUtil::GetInt(GameDefine::PlayerUID, GameDefine::DefaultPlayerUID); }
void PlayerDataModule::SetUID(int value) { PlayerPrefsUtil::SetInt(GameDefine::PlayerUID, value); }

bool PlayerDataModule::AudioEffectState() const {
  return PlayerPrefsUtil::GetBool(GameDefine::AudioEffectState, GameDefine::DefaultAudioEffectState);
}
void PlayerDataModule::SetAudioEffectState(bool value) { PlayerPrefsUtil::SetBool(GameDefine::AudioEffectState, value); }

bool PlayerDataModule::AudioMusicState() const {
  return PlayerPrefsUtil::GetBool(GameDefine::AudioMusicState, GameDefine::DefaultAudioMusicState);
}
void PlayerDataModule::SetAudioMusicState(bool value) {
  PlayerPrefsUtil::SetBool(GameDefine::AudioMusicState, value);
  // A supplied link takes over completely: the engine's music is then not touched here.
  if (m_Links.MusicStateChanged) {
    m_Links.MusicStateChanged(value);
  } else if (value) {
    engine::Audio::ResumeMusic();
  } else {
    engine::Audio::PauseMusic();
  }
}

bool PlayerDataModule::VibrateState() const {
  return PlayerPrefsUtil::GetBool(GameDefine::VibrateState, GameDefine::DefaultVibrateState);
}
void PlayerDataModule::SetVibrateState(bool value) {
  PlayerPrefsUtil::SetBool(GameDefine::VibrateState, value);
  // Clearing the flag makes SetRemoteSetting return early from now on, which is how the player's
  // choice outlasts later remote events.
  GameDefine::SetIsRemoteChangeVibration(false);
}

// ---- operations ----

void PlayerDataModule::SetRemoteSetting(EventInfo& /*Info*/) {
  if (!GameDefine::IsRemoteChangeVibration()) return;
  // Without a link or a known value the flag stays set, so a later event can still apply the
  // remote value.
  const std::optional<bool> remote = m_Links.RemoteVibrateValue ? m_Links.RemoteVibrateValue() : std::nullopt;
  if (!remote) return;
  SetVibrateState(*remote);
  GameDefine::SetIsRemoteChangeVibration(false);
}

// Exactly 1 counts as available; a missing key or another number does not.
bool PlayerDataModule::IsCashAvailable() const { return PlayerPrefsUtil::GetInt(GameDefine::ShowBalance, 0) == 1; }

void PlayerDataModule::SetPlayerData(const DBPlayerData* PlayerData) {
  if (!PlayerData) return;
  SetPID(PlayerData->role_id);
  SetUID(PlayerData->uid);
}

// Adds a signed amount to the balance. A sum outside Decimal's range leaves the old balance
// stored, while a negative result is replaced by zero: 5 with a change of -8 ends at 0.
void PlayerDataModule::UpdateBalance(const Decimal& ProcessMoney) {
  try {
    SetBalance(Balance() + ProcessMoney);
  } catch (const std::overflow_error&) {
    engine::Log::Error("balance change {} out of range; balance kept", ProcessMoney.ToString());
    return;
  }
  // Reads back what was just stored, so this check also catches a balance that was already
  // negative before the change.
  if (Balance().IsNegative()) {
    SetBalance(Decimal());
    engine::Log::Error("金币出错了!!");
  }
}

// The sum is formed in 64 bits, so a level at the top of the int range stays there instead of
// overflowing.
void PlayerDataModule::BalanceLevelUp() { SetBalanceLevel(ClampToInt(static_cast<int64_t>(BalanceLevel()) + 1)); }

void PlayerDataModule::UpdateCashConfig(int version) {
  if (auto text = engine::Resources::LoadText(kLadderResource)) {
    const std::vector<std::string_view> ladders = SplitCashLadders(*text);
    // Negative means the last ladder: with three ladders -1 becomes 2. With none it stays -1 and
    // falls into the error branch below.
    if (version < 0) version = static_cast<int>(ladders.size()) - 1;
    if (version < 0 || version >= static_cast<int>(ladders.size())) {
      engine::Log::Error("cash ladder {} does not exist ({} in {})", version, ladders.size(), kLadderResource);
    } else if (InitCash(ladders[static_cast<size_t>(version)])) {
      PlayerPrefsUtil::SetString(GameDefine::CashNum, std::string(ladders[static_cast<size_t>(version)]));
      PlayerPrefsUtil::SetString(GameDefine::CashTotal, std::to_string(CashTotalDollars));
    }
  } else {
    engine::Log::Error("{} is missing; cash ladder unchanged", kLadderResource);
  }
  // Runs after failures too. When the resource is missing, a negative version is stored
  // unresolved, which LoadBase and ContinueStoredLadder both allow for.
  SetBalanceConfig(version);
}

bool PlayerDataModule::InitCash(std::string_view cash) {
  std::string why;
  auto ladder = ParseCashLadder(cash, &why);
  if (!ladder) {
    engine::Log::Error("cash ladder refused: {}", why);
    return false;
  }
  // Reached only after a successful parse, so a refused text leaves the previous ladder in use.
  cashData = std::move(*ladder);
  return true;
}

void PlayerDataModule::LoadBase() {
  const std::string stored = PlayerPrefsUtil::GetString(GameDefine::CashNum, "");
  if (stored.empty()) {
    // With nothing stored, the last ladder in the resource is chosen.
    UpdateCashConfig(-1);
  } else if (!InitCash(stored)) {
    // A damaged stored copy: take the same ladder from the resource again.
    const int chosen = BalanceConfig();
    // Any negative stored choice is passed on as -1, the request for the last ladder.
    UpdateCashConfig(chosen >= 0 ? chosen : -1);
  } else {
    // The InitCash call in the condition above has already filled cashData, which
    // ContinueStoredLadder compares with the shipped ladder.
    ContinueStoredLadder();
  }
}

void PlayerDataModule::ContinueStoredLadder() {
  // The stored ladder stays the player's; only one the shipped ladder of the same choice merely
  // extends (stored by a release with fewer levels) takes on the later steps.
  const auto text = engine::Resources::LoadText(kLadderResource);
  if (!text) return;
  const std::vector<std::string_view> ladders = SplitCashLadders(*text);
  const int chosen = BalanceConfig();
  // A stored choice may be negative after an earlier failed load, or point past the ladders now
  // shipped; the stored ladder then stays.
  if (chosen < 0 || chosen >= static_cast<int>(ladders.size())) return;
  const std::string_view shippedText = ladders[static_cast<size_t>(chosen)];
  auto shipped = ParseCashLadder(shippedText);
  if (!shipped || !ContinuesCashLadder(cashData, *shipped)) return;
  // Logged before the move below, while both the old and the new last key can still be read.
  engine::Log::Info("cash ladder {} continued from key {} to key {}", chosen, cashData.back().Key, shipped->back().Key);
  cashData = std::move(*shipped);
  // Memory and store change together, so the next LoadBase starts from the longer ladder.
  PlayerPrefsUtil::SetString(GameDefine::CashNum, std::string(shippedText));
}

CashStep PlayerDataModule::NextCash(int level) const { return NextCashStep(cashData, level); }

Decimal PlayerDataModule::GetLevelCash(int LevelNum) const {
  const CashStep step = NextCash(LevelNum);
  // NextCash may return a step for another level; the amount counts only when the step's key is
  // this very level, otherwise the result is zero.
  return step.Key == LevelNum ? step.Amount : Decimal();
}

// Applies a signed coin change and stores a total of at least 0: 100 coins with -150 leave 0, not
// -50. A zero change writes nothing and notifies no one.
void PlayerDataModule::UpdateMoney(int ProcessMoney, bool refreshUI) {
  const int current = Coin();
  if (ProcessMoney == 0) return;
  const int64_t next = static_cast<int64_t>(current) + ProcessMoney;
  const int stored = ClampToInt(std::max<int64_t>(next, 0));
  PlayerPrefsUtil::SetInt(GameDefine::PlayerCoin, stored);
  // Listeners receive the new total, not the difference.
  SetCoinCountChange.Invoke(stored);
  if (refreshUI) EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM);
}

int PlayerDataModule::GetPropNum(PropType propType) const {
  switch (propType) {
    case PropType::Shuffle: return PropShuffleNum();
    case PropType::HintLetter: return PropHintLetterNum();
    case PropType::HintZada: return PropHintZadaNum();
  }
  // Reached only by a value outside the enumeration, which reads as holding none.
  return 0;
}

void PlayerDataModule::SetPropNum(PropType propType, int value) {
  switch (propType) {
    case PropType::Shuffle: SetPropShuffleNum(value); break;
    case PropType::HintLetter: SetPropHintLetterNum(value); break;
    case PropType::HintZada: SetPropHintZadaNum(value); break;
  }
}

void PlayerDataModule::AddProp(PropType propType, int num, bool refreshUI) {
  if (num <= 0) return;
  switch (propType) {
    case PropType::Shuffle:
    case PropType::HintLetter:
    case PropType::HintZada: break;
    // An unknown prop value stops here, before the refresh event could announce a change that
    // SetPropNum would ignore.
    default: return;
  }
  SetPropNum(propType, ClampToInt(static_cast<int64_t>(GetPropNum(propType)) + num));
  if (refreshUI) EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_PROP_NUM, propType);
}

// Spends one prop and reports whether there was one. On success both the prop's change listeners
// and the refresh event fire; with none held nothing is written.
bool PlayerDataModule::UseProp(PropType propType) {
  const int held = GetPropNum(propType);
  if (held <= 0) return false;
  SetPropNum(propType, held - 1);
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_PROP_NUM, propType);
  return true;
}

std::optional<RewardInfo> PlayerDataModule::GetRewardInfo(RewardType::From from) const {
  switch (from) {
    case RewardType::From::TurntableReward: {
      const int index = TurntableIndexForDraw(engine::Random::Range(0.0f, 7.0f));
      // at() throws if the table is still empty, that is, before OnInit has run.
      return turntableRewardInfoList.at(static_cast<size_t>(index));
    }
    case RewardType::From::VideoReward: return RewardedVideoRewardInfo;
    // DailyRewardForDraw clamps its input, so a draw of 100 would count as 99.
    case RewardType::From::DailyReward: return DailyRewardForDraw(engine::Random::Range(0, 100));
  }
  return std::nullopt;
}

bool PlayerDataModule::CanShowDailyRewardDialogByTime() const {
  // No stored date means the dialog was never recorded as shown, so it may appear.
  if (PlayerPrefsUtil::GetString(GameDefine::DailyRewardDate, "").empty()) return true;
  const DateTime shown = PlayerPrefsUtil::GetDateTime(GameDefine::DailyRewardDate);
  // Times of day are cut off before comparing: a dialog shown at 23:50 UTC may appear again at
  // 00:10, on the next UTC date.
  return Util::GetDifferenceDay(DateTime::UtcNow().Date(), shown.Date()) > 0;
}

bool PlayerDataModule::CanShowDailyRewardDialog() const {
  // ShowDailyRewardRecord clears the flag, and only CheckDailyReward raises it again, so on a new
  // day that must run before this can return true.
  return CanShowDailyRewardDialogByTime() &&
         PlayerPrefsUtil::GetBool(GameDefine::DailyRewardShow, GameDefine::DefaultDailyRewardShow);
}

void PlayerDataModule::CheckDailyReward() {
  PlayerPrefsUtil::SetBool(GameDefine::DailyRewardShow, CanShowDailyRewardDialogByTime());
}

void PlayerDataModule::ShowDailyRewardRecord() {
  PlayerPrefsUtil::SetDateTime(GameDefine::DailyRewardDate);
  PlayerPrefsUtil::SetBool(GameDefine::DailyRewardShow, false);
}

void PlayerDataModule::AddLuckyPlateNum(int num, bool isShowUI) {
  const int held = LuckyPlateNum();
  // A count already at or above the full number is left alone, not lowered, and no event fires.
  if (held > GameDefine::LuckyPlateFullNum - 1 || num <= 0) return;
  // The cap also keeps the 64-bit sum within int for the setter.
  SetLuckyPlateNum(std::min<int64_t>(static_cast<int64_t>(held) + num, GameDefine::LuckyPlateFullNum));
  if (isShowUI) EventManager::Instance().TriggerEvent(EventName::LUCKYPLATE_UPDATE_NUM);
}

void PlayerDataModule::UseLuckyPlate(EventInfo& /*info*/) { UseLuckyPlate(); }

void PlayerDataModule::UseLuckyPlate() {
  const int held = LuckyPlateNum();
  if (held <= 0) return;
  SetLuckyPlateNum(held - 1);
  EventManager::Instance().TriggerEvent(EventName::LUCKYPLATE_UPDATE_NUM);
}

// Picks levels 2, 7, 12 up to 47, then every third one from 52: 52, 55, 58. The rule changes above
// 51 without a gap, since 52 would also follow 47 in steps of five.
bool PlayerDataModule::CheckNeedLuckyPlate(int level) {
  if (level > 51) return level % 3 == 1;
  return level % 5 == 2;
}
