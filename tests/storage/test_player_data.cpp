// Coins, props, piggy bank, wheel spins, balance, settings and identity of the player data module.
#include <gtest/gtest.h>

#include <climits>

#include "PlayerDataFixture.h"
#include "core/EventName.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"

namespace {

namespace prefs = engine::Preferences;

// Nothing has been written to the store, so each value here is the module's own default. The uid
// is -1 rather than 0 until a login supplies one.
TEST_F(PlayerDataTest, NewPlayerReadsTheDefaults) {
  EXPECT_EQ(Module().Coin(), 200);
  for (PropType prop : {PropType::Shuffle, PropType::HintLetter, PropType::HintZada}) EXPECT_EQ(Module().GetPropNum(prop), 0);
  EXPECT_EQ(Module().BalanceLevel(), 1);
  EXPECT_EQ(Module().UID(), -1);
  EXPECT_EQ(Module().PID(), "");
  EXPECT_EQ(Module().Balance(), Decimal(0));
  EXPECT_EQ(Module().CurrentLevel(), 0);
  EXPECT_TRUE(Module().AudioEffectState());
  EXPECT_TRUE(Module().AudioMusicState());
  EXPECT_FALSE(Module().VibrateState());
  EXPECT_FALSE(Module().IsCashAvailable());
  // A prop type outside the enum reads as 0 instead of reaching some other counter.
  EXPECT_EQ(Module().GetPropNum(static_cast<PropType>(7)), 0);
}

// The first read comes before the writes on purpose: a module that cached its values would still
// answer 200 coins afterwards. The writes go straight to the store, past the module's setters.
TEST_F(PlayerDataTest, ReadsTheStoreOnEveryAccess) {
  (void)Module().Coin();
  prefs::SetInt(GameDefine::PlayerCoin, 7);
  prefs::SetInt(GameDefine::PropHintZadaNum, 4);
  prefs::SetString(GameDefine::Balance, "12.34");
  prefs::SetInt(GameDefine::ShowBalance, 1);
  EXPECT_EQ(Module().Coin(), 7);
  EXPECT_EQ(Module().PropHintZadaNum(), 4);
  EXPECT_EQ(Module().Balance().ToString(), "12.34");
  EXPECT_TRUE(Module().IsCashAvailable());
}

// The play screen steps one level up or down from the stored counter; a counter at either end of
// the int range must not overflow doing so.
TEST_F(PlayerDataTest, AStoredLevelCounterOutOfRangeIsReadInRange) {
  struct Case {
    int stored;
    int read;
  };
  // The upper bound is INT_MAX - 1, not INT_MAX, so that adding one still fits in an int. Negative
  // counters read as 0.
  for (const Case& c : {Case{0, 0}, Case{41, 41}, Case{INT_MAX - 1, INT_MAX - 1}, Case{INT_MAX, INT_MAX - 1},
                        Case{-1, 0}, Case{INT_MIN, 0}}) {
    prefs::SetInt(GameDefine::CurrentLevel, c.stored);
    EXPECT_EQ(Module().CurrentLevel(), c.read) << c.stored;
  }
}

// A total is clamped to the range 0 to INT_MAX: 200 - 500 gives 0, and INT_MAX - 1 + 10 gives
// INT_MAX. INT_MIN is included as a change because its negation doesn't fit in an int.
TEST_F(PlayerDataTest, CoinsNeverGoBelowZeroAndZeroChangesNothing) {
  struct Case {
    int held;
    int change;
    int expected;
  };
  const Case cases[] = {
      {200, -500, 0}, {200, 50, 250}, {200, -200, 0}, {1, -1, 0}, {0, -1, 0}, {INT_MAX - 1, 10, INT_MAX}, {5, INT_MIN, 0},
  };
  auto& refreshes = Listen(EventName::UI_EVENT_REFRESH_MONEY_NUM);
  std::vector<int> told;
  // Listeners are told the new total, not the change. The case of 0 coins and -1 still reports 0,
  // although the total stays the same; only a change of zero is silent.
  Module().SetCoinCountChange.Add([&told](int count) { told.push_back(count); });
  for (const Case& c : cases) {
    prefs::SetInt(GameDefine::PlayerCoin, c.held);
    told.clear();
    refreshes.clear();
    Module().UpdateMoney(c.change, true);
    EXPECT_EQ(Module().Coin(), c.expected) << c.held << " " << c.change;
    EXPECT_EQ(told, std::vector<int>{c.expected});
    EXPECT_EQ(refreshes.size(), 1u);
  }

  told.clear();
  refreshes.clear();
  Module().UpdateMoney(0, true);
  EXPECT_EQ(Module().Coin(), 0);
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(refreshes.empty());

  // The flag controls only the bus event. The callback runs either way, so code that must see each
  // change belongs on the callback.
  Module().UpdateMoney(10, false);
  EXPECT_EQ(told.size(), 1u);
  EXPECT_TRUE(refreshes.empty());
}

TEST_F(PlayerDataTest, ZeroChangeWritesNothingOnAFreshInstall) {
  Module().UpdateMoney(0, true);
  // A missing key means the default of 200 coins. Writing on a zero change would turn that default
  // into a stored value.
  EXPECT_FALSE(prefs::HasKey(GameDefine::PlayerCoin));
}

TEST_F(PlayerDataTest, PropsAreKeptPerTypeWithCallbacksAndEvents) {
  struct Case {
    PropType type;
    const char* key;
    // Points to the callback member that belongs to the type, so one loop can cover the three
    // counters.
    SetCountChange PlayerDataModule::*callback;
  };
  const Case cases[] = {
      {PropType::Shuffle, GameDefine::PropShuffleNum, &PlayerDataModule::SetPropShuffleNumChange},
      {PropType::HintLetter, GameDefine::PropHintLetterNum, &PlayerDataModule::SetPropHintLetterNumChange},
      {PropType::HintZada, GameDefine::PropHintZadaNum, &PlayerDataModule::SetPropHintZadaNumChange},
  };
  auto& refreshes = Listen(EventName::UI_EVENT_REFRESH_PROP_NUM);
  for (const Case& c : cases) {
    std::vector<int> told;
    // The callback captures `told`, which lives only for this pass of the loop. It has to be
    // removed by its id at the end, or later changes would write to a dead vector.
    const auto id = (Module().*c.callback).Add([&told](int count) { told.push_back(count); });
    refreshes.clear();

    // Zero and negative amounts are ignored entirely: no callback, no event and no key in the
    // store. Spending goes through UseProp.
    Module().AddProp(c.type, 0, true);
    Module().AddProp(c.type, -2, true);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(refreshes.empty());
    EXPECT_FALSE(prefs::HasKey(c.key));

    // The first call raises the event and the second doesn't, so there are two callbacks, with
    // totals 2 and 3, but one refresh. The event carries the prop type, not the count.
    Module().AddProp(c.type, 2, true);
    Module().AddProp(c.type, 1, false);
    EXPECT_EQ(prefs::GetInt(c.key), 3);
    EXPECT_EQ(told, (std::vector<int>{2, 3}));
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(std::any_cast<PropType>(refreshes[0]), c.type);

    // UseProp takes no flag and raises the refresh event itself, which makes this the second one.
    EXPECT_TRUE(Module().UseProp(c.type));
    EXPECT_EQ(Module().GetPropNum(c.type), 2);
    EXPECT_EQ(told.back(), 2);
    EXPECT_EQ(refreshes.size(), 2u);
    (Module().*c.callback).Remove(id);
  }
  // Each type kept its own counter.
  EXPECT_EQ(Module().PropShuffleNum(), 2);
  EXPECT_EQ(Module().PropHintLetterNum(), 2);
  EXPECT_EQ(Module().PropHintZadaNum(), 2);
}

// A failed spend must leave no trace. The key stays absent, so a counter that was never written
// isn't stored as 0.
TEST_F(PlayerDataTest, SpendingAPropWithNoneLeftFailsAndChangesNothing) {
  auto& refreshes = Listen(EventName::UI_EVENT_REFRESH_PROP_NUM);
  int calls = 0;
  Module().SetPropHintLetterNumChange.Add([&calls](int) { ++calls; });
  EXPECT_FALSE(Module().UseProp(PropType::HintLetter));
  EXPECT_FALSE(prefs::HasKey(GameDefine::PropHintLetterNum));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(refreshes.empty());
}

// Writes are clamped to 0 to 200 rather than refused: 201 is stored as 200 and -5 as 0. The read
// falls back to -1, so a missing key can't pass for a stored 0.
TEST_F(PlayerDataTest, PiggyBankStaysWithinItsCapacity) {
  const std::pair<int, int> cases[] = {{150, 150}, {200, 200}, {201, 200}, {100000, 200}, {-5, 0}, {0, 0}};
  for (const auto& [written, stored] : cases) {
    Module().SetPiggyBankCoins(written);
    EXPECT_EQ(prefs::GetInt(GameDefine::PiggyBankCoins, -1), stored) << written;
  }
}

TEST_F(PlayerDataTest, WheelSpinsAreCappedAtThree) {
  struct Case {
    int held;
    int added;
    int expected;
    bool raised;
  };
  // The event follows a real change only. At 3 spins one more changes nothing and stays silent,
  // while 0 + 5 is cut to 3 and is announced. Negative amounts don't take spins away.
  const Case cases[] = {
      {3, 1, 3, false}, {2, 1, 3, true}, {0, 5, 3, true}, {1, 1, 2, true}, {0, 0, 0, false}, {2, -1, 2, false},
  };
  auto& updates = Listen(EventName::LUCKYPLATE_UPDATE_NUM);
  for (const Case& c : cases) {
    prefs::SetInt(GameDefine::LuckyPlateNum, c.held);
    updates.clear();
    Module().AddLuckyPlateNum(c.added, true);
    EXPECT_EQ(Module().LuckyPlateNum(), c.expected) << c.held << " + " << c.added;
    EXPECT_EQ(updates.size(), c.raised ? 1u : 0u) << c.held << " + " << c.added;
  }
  prefs::SetInt(GameDefine::LuckyPlateNum, 0);
  updates.clear();
  Module().AddLuckyPlateNum(1, false);  // finding the token's answer: no badge refresh
  EXPECT_EQ(Module().LuckyPlateNum(), 1);
  EXPECT_TRUE(updates.empty());
}

// The module subscribes when it is built, so it must exist before the event is raised. With no
// spins left the event neither takes the count below zero nor raises an update, which is why
// `updates` still holds one entry at the end.
TEST_F(PlayerDataTest, ASpinStartedOnTheWheelSpendsOneSpin) {
  auto& updates = Listen(EventName::LUCKYPLATE_UPDATE_NUM);
  prefs::SetInt(GameDefine::LuckyPlateNum, 2);
  (void)Module();  // subscribes
  EventManager::Instance().TriggerEvent(EventName::GAME_TRUNTABLE_SPIN);
  EXPECT_EQ(Module().LuckyPlateNum(), 1);
  EXPECT_EQ(updates.size(), 1u);

  prefs::SetInt(GameDefine::LuckyPlateNum, 0);
  EventManager::Instance().TriggerEvent(EventName::GAME_TRUNTABLE_SPIN);
  EXPECT_EQ(Module().LuckyPlateNum(), 0);
  EXPECT_EQ(updates.size(), 1u);
}

TEST_F(PlayerDataTest, DestroyUnsubscribesFromTheBus) {
  (void)Module();
  EXPECT_EQ(EventManager::Instance().ListenerCount(EventName::GAME_TRUNTABLE_SPIN), 1u);
  EXPECT_EQ(EventManager::Instance().ListenerCount(EventName::REMOTESETTING_CALLBACK), 1u);
  Module().Destroy();
  EXPECT_EQ(EventManager::Instance().ListenerCount(EventName::GAME_TRUNTABLE_SPIN), 0u);
  EXPECT_EQ(EventManager::Instance().ListenerCount(EventName::REMOTESETTING_CALLBACK), 0u);
  // The spins are set after Destroy, so a handler that was still attached would bring the 2 down
  // to 1.
  prefs::SetInt(GameDefine::LuckyPlateNum, 2);
  EventManager::Instance().TriggerEvent(EventName::GAME_TRUNTABLE_SPIN);
  EXPECT_EQ(prefs::GetInt(GameDefine::LuckyPlateNum), 2);
}

// The cases fit steps of five from 2 up to 47 and steps of three from 52 on: 52, 55, 58. Zero and
// negative levels carry no token.
TEST_F(PlayerDataTest, LuckyWheelTokenLevels) {
  const std::pair<int, bool> cases[] = {
      {1, false}, {2, true},  {7, true},  {12, true},  {47, true},  {50, false}, {51, false},
      {52, true}, {53, false}, {54, false}, {55, true}, {58, true}, {0, false},  {-3, false},
  };
  for (const auto& [level, carries] : cases) EXPECT_EQ(PlayerDataModule::CheckNeedLuckyPlate(level), carries) << level;
}

// Amounts are decimal, not binary floating point, so 0.1 + 0.2 is stored as exactly "0.3". Twenty
// times 0.45 brings it to 9.3, taking 9.29 leaves 0.01, and taking 5 more stops at 0.
TEST_F(PlayerDataTest, BalanceSumsAreExactAndNeverNegative) {
  Module().UpdateBalance(*Decimal::Parse("0.1"));
  Module().UpdateBalance(*Decimal::Parse("0.2"));
  EXPECT_EQ(prefs::GetString(GameDefine::Balance), "0.3");
  for (int i = 0; i < 20; ++i) Module().UpdateBalance(*Decimal::Parse("0.45"));
  EXPECT_EQ(Module().Balance(), *Decimal::Parse("9.3"));

  Module().UpdateBalance(*Decimal::Parse("-9.29"));
  EXPECT_EQ(Module().Balance(), *Decimal::Parse("0.01"));
  Module().UpdateBalance(*Decimal::Parse("-5"));
  EXPECT_EQ(Module().Balance(), Decimal(0));
  EXPECT_EQ(prefs::GetString(GameDefine::Balance), "0");
}

// Each amount can be parsed, but their sum of 180000000000 is out of range. The change is then
// dropped whole; the balance is neither cut to a maximum nor wrapped.
TEST_F(PlayerDataTest, ABalanceChangeOutOfRangeKeepsTheBalance) {
  prefs::SetString(GameDefine::Balance, "90000000000");
  Module().UpdateBalance(*Decimal::Parse("90000000000"));
  EXPECT_EQ(prefs::GetString(GameDefine::Balance), "90000000000");
}

// The level starts at its default of 1, so two steps give 3.
TEST_F(PlayerDataTest, BalanceLevelMovesOneStep) {
  Module().BalanceLevelUp();
  Module().BalanceLevelUp();
  EXPECT_EQ(prefs::GetInt(GameDefine::PlayerBalanceLevel), 3);
}

TEST_F(PlayerDataTest, ServerIdentityComesFromTheLoginAnswer) {
  // A null answer is ignored and writes no identity, so a failed login can't replace a stored
  // player id.
  Module().SetPlayerData(nullptr);
  EXPECT_FALSE(prefs::HasKey(GameDefine::PlayerID));
  const auto answer = DBPlayerData::FromJson(R"({"role_id":"r-77","uid":1234,"name":"x","balance":"1.5","login_time":"1700000000000"})");
  ASSERT_TRUE(answer);
  Module().SetPlayerData(&*answer);
  EXPECT_EQ(Module().PID(), "r-77");
  EXPECT_EQ(Module().UID(), 1234);
  // An array is valid JSON but is refused, because the answer has to be an object. A field of the
  // wrong type is milder: the object is accepted and that field keeps its default.
  EXPECT_FALSE(DBPlayerData::FromJson("[1,2]"));
  EXPECT_FALSE(DBPlayerData::FromJson("{not json"));
  EXPECT_EQ(DBPlayerData::FromJson(R"({"uid":"12"})")->uid, 0);  // a wrong type keeps the default
}

// The first remote value is applied and clears the flag that permits it. The link reads `remote`
// when it is called, so the second event offers false, and the setting staying on shows that it
// was not taken.
TEST_F(PlayerDataTest, RemoteVibrationAppliesOnceAndNeverOverridesThePlayer) {
  bool remote = true;
  links.RemoteVibrateValue = [&remote] { return std::optional<bool>(remote); };
  (void)Module();
  EventManager::Instance().TriggerEvent(EventName::REMOTESETTING_CALLBACK);
  EXPECT_TRUE(Module().VibrateState());
  EXPECT_FALSE(GameDefine::IsRemoteChangeVibration());
  remote = false;
  EventManager::Instance().TriggerEvent(EventName::REMOTESETTING_CALLBACK);
  EXPECT_TRUE(Module().VibrateState());
}

TEST_F(PlayerDataTest, ThePlayersVibrationChoiceBlocksTheRemoteValue) {
  links.RemoteVibrateValue = [] { return std::optional<bool>(true); };
  // False is also the default, so the setting itself doesn't change here. The call still counts as
  // the player's choice and closes the way for the remote value.
  Module().SetVibrateState(false);
  EXPECT_FALSE(GameDefine::IsRemoteChangeVibration());
  EventManager::Instance().TriggerEvent(EventName::REMOTESETTING_CALLBACK);
  EXPECT_FALSE(Module().VibrateState());
}

// Covers two ways of having no value: no link at all, and a link that returns an empty optional.
// The module is rebuilt in between because links are handed over at construction.
TEST_F(PlayerDataTest, NoRemoteValueLeavesVibrationAndTheFlag) {
  (void)Module();
  EventManager::Instance().TriggerEvent(EventName::REMOTESETTING_CALLBACK);  // unwired
  module.reset();
  links.RemoteVibrateValue = [] { return std::optional<bool>(); };
  (void)Module();
  EventManager::Instance().TriggerEvent(EventName::REMOTESETTING_CALLBACK);
  EXPECT_FALSE(prefs::HasKey(GameDefine::VibrateState));
  // The flag stays set, so a value that arrives later can still be applied.
  EXPECT_TRUE(GameDefine::IsRemoteChangeVibration());
}

TEST_F(PlayerDataTest, MusicSwitchAsksForPlayOrPause) {
  std::vector<bool> asked;
  // The link receives true for play and false for pause, in the order of the calls.
  links.MusicStateChanged = [&asked](bool play) { asked.push_back(play); };
  Module().SetAudioMusicState(false);
  EXPECT_FALSE(Module().AudioMusicState());
  Module().SetAudioMusicState(true);
  EXPECT_EQ(asked, (std::vector<bool>{false, true}));
  Module().SetAudioEffectState(false);
  // The switch is stored as text, so off is the string "0" and has to be read back with GetString.
  EXPECT_EQ(prefs::GetString(GameDefine::AudioEffectState), "0");
}

}  // namespace
