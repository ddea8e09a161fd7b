/*
 * Checks the typed layer that keeps the game's settings as text in the preference store. Many
 * tests write through PlayerPrefsUtil and read the raw text through prefs, or the other way round,
 * so the stored format is fixed as well as the round trip. Other cases show when a default
 * applies: for a missing key, and for dates and money also when the text cannot be parsed. The
 * last tests cover the flag functions and fixed values of GameDefine. The open store, the clock,
 * the data folder and the settings overrides are reached through static calls, so a test sets them
 * before the calls that use them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"

namespace fs = std::filesystem;
namespace prefs = engine::Preferences;

namespace {

// Gives each test an empty store in a directory of its own, so a key written by one test is
// missing again in the next.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zq_prefsutil_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and pattern holds the
    // real name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    ASSERT_TRUE(prefs::Open(dir / "prefs.sqlite"));
  }
  void TearDown() override {
    // The clock outlives the fixture object. Without this reset, a fixed time set by one test
    // would still rule the tests after it.
    DateTime::SetClock(nullptr);
    // The store is closed before its directory is deleted, so no open file is left behind.
    prefs::Close();
    fs::remove_all(dir);
  }
  fs::path dir;
};

using List = std::vector<std::string>;

// No key exists yet, so each read returns the default passed in, or the type's own fallback, such
// as 0 for the prop counts.
TEST_F(PrefsTest, FreshInstallReadsTheCatalogueDefaults) {
  EXPECT_EQ(PlayerPrefsUtil::GetInt(GameDefine::PlayerCoin, GameDefine::DefaultPlayerCoin), 200);
  for (const char* prop : {GameDefine::PropShuffleNum, GameDefine::PropHintLetterNum, GameDefine::PropHintZadaNum})
    EXPECT_EQ(PlayerPrefsUtil::GetInt(prop), 0);
  EXPECT_EQ(PlayerPrefsUtil::GetDecimal(GameDefine::Balance, *Decimal::Parse(GameDefine::DefaultBalance)).ToString(),
            "0");
  EXPECT_EQ(PlayerPrefsUtil::GetInt(GameDefine::PlayerBalanceLevel, GameDefine::DefaultPlayerBalanceLevel), 1);
  EXPECT_EQ(PlayerPrefsUtil::GetString(GameDefine::CurrentThemeId, GameDefine::DefaultCurrentThemeId), "bg_1");
  EXPECT_TRUE(PlayerPrefsUtil::GetBool(GameDefine::AudioEffectState, GameDefine::DefaultAudioEffectState));
  EXPECT_TRUE(PlayerPrefsUtil::GetBool(GameDefine::AudioMusicState, GameDefine::DefaultAudioMusicState));
  EXPECT_FALSE(PlayerPrefsUtil::GetBool(GameDefine::VibrateState, GameDefine::DefaultVibrateState));
  EXPECT_EQ(PlayerPrefsUtil::GetInt(GameDefine::PlayerUID, GameDefine::DefaultPlayerUID), -1);
  EXPECT_EQ(PlayerPrefsUtil::GetString(GameDefine::GameLevelHistory), "");
  EXPECT_FALSE(PlayerPrefsUtil::Exists(GameDefine::PlayerCoin));  // reading writes nothing
}

TEST_F(PrefsTest, BooleansAreStoredAsOneAndZero) {
  // False is stored while the read below passes true as its default, so the result can only come
  // from the stored text.
  PlayerPrefsUtil::SetBool("flag", false);
  EXPECT_EQ(prefs::GetString("flag"), "0");
  EXPECT_FALSE(PlayerPrefsUtil::GetBool("flag", true));
  PlayerPrefsUtil::SetBool("flag", true);
  EXPECT_EQ(prefs::GetString("flag"), "1");
  EXPECT_TRUE(PlayerPrefsUtil::GetBool("flag", false));
  // Only the exact text 1 reads as true. Other text, even an empty string, reads as false and does
  // not bring back the default, which is for a missing key.
  for (const char* other : {"true", "True", "yes", "", " 1", "2"}) {
    prefs::SetString("flag", other);
    EXPECT_FALSE(PlayerPrefsUtil::GetBool("flag", true)) << other;
  }
  EXPECT_TRUE(PlayerPrefsUtil::GetBool("missing", true));
  EXPECT_FALSE(PlayerPrefsUtil::GetBool("missing"));
}

// The line feed ends an item rather than separating two, so a and b become "a\nb\n". The reader
// skips empty pieces, so an empty item cannot be read back from a list.
TEST_F(PrefsTest, StringListsEndEveryItemWithALineFeed) {
  PlayerPrefsUtil::SetStringList("list", List{"a", "b"});
  EXPECT_EQ(prefs::GetString("list"), "a\nb\n");
  EXPECT_EQ(PlayerPrefsUtil::GetStringList("list"), (List{"a", "b"}));

  prefs::SetString("list", "\n\na\n");
  EXPECT_EQ(PlayerPrefsUtil::GetStringList("list"), (List{"a"}));
  prefs::SetString("list", "x\n\ny");  // no trailing feed still reads every piece
  EXPECT_EQ(PlayerPrefsUtil::GetStringList("list"), (List{"x", "y"}));

  PlayerPrefsUtil::SetStringList("list", List{});
  // The default "unset" tells a key holding empty text from a missing one: storing an empty list
  // keeps the key.
  EXPECT_EQ(prefs::GetString("list", "unset"), "");
  EXPECT_TRUE(PlayerPrefsUtil::GetStringList("list").empty());
  EXPECT_TRUE(PlayerPrefsUtil::GetStringList("missing").empty());

  PlayerPrefsUtil::SetStringList("list", List{"keep"});
  // A null list is ignored and the stored items stay, unlike an empty list, which clears them. The
  // cast gives the null its pointer type for choosing the overload.
  PlayerPrefsUtil::SetStringList("list", static_cast<const List*>(nullptr));
  EXPECT_EQ(PlayerPrefsUtil::GetStringList("list"), (List{"keep"}));
}

TEST_F(PrefsTest, DateTimesRoundTripAndMissingReadsTheEpochDefault) {
  DateTime missing = PlayerPrefsUtil::GetDateTime("DailyRewardDate");
  EXPECT_EQ(missing.ToString("yyyy-MM-dd HH:mm:ss"), "1970-01-01 00:00:00");
  DateTime fallback(2000, 1, 2);
  EXPECT_EQ(PlayerPrefsUtil::GetDateTime("DailyRewardDate", fallback), fallback);

  // A tick is 100 nanoseconds, so 1234567 ticks are 0.1234567 seconds. Storing only milliseconds
  // would lose the last four digits and fail the comparison of ticks.
  const DateTime when = DateTime(2021, 3, 9, 14, 5, 7, 0, DateTimeKind::Utc).AddTicks(1234567);
  PlayerPrefsUtil::SetDateTime("DailyRewardDate", when);
  DateTime back = PlayerPrefsUtil::GetDateTime("DailyRewardDate");
  EXPECT_EQ(back.Ticks(), when.Ticks());
  EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

  DateTime::SetClock([] { return DateTime(2022, 5, 6, 7, 8, 9).Ticks(); });
  // Without a value, the current clock time is stored. The text carries seven decimals of a
  // second, one for each digit of a tick count, and ends in Z for UTC.
  PlayerPrefsUtil::SetDateTime("now");
  EXPECT_EQ(prefs::GetString("now"), "2022-05-06 07:08:09.0000000Z");

  // Text that cannot be parsed gives the caller's fallback, just as a missing key does.
  prefs::SetString("broken", "not a date");
  EXPECT_EQ(PlayerPrefsUtil::GetDateTime("broken", fallback), fallback);
}

// The text keeps the number's scale, so 12.30 does not shrink to 12.3, and adding 0.05 gives
// exactly 12.35, with no binary rounding.
TEST_F(PrefsTest, MoneyIsStoredAsPlainDecimalText) {
  PlayerPrefsUtil::SetDecimal(GameDefine::Balance, *Decimal::Parse("12.30"));
  EXPECT_EQ(prefs::GetString(GameDefine::Balance), "12.30");
  Decimal total = PlayerPrefsUtil::GetDecimal(GameDefine::Balance) + *Decimal::Parse("0.05");
  PlayerPrefsUtil::SetDecimal(GameDefine::Balance, total);
  EXPECT_EQ(prefs::GetString(GameDefine::Balance), "12.35");
  // Exponent notation is not accepted as money, so the read returns the fallback 7 and not 1000.
  prefs::SetString(GameDefine::Balance, "1e3");
  EXPECT_EQ(PlayerPrefsUtil::GetDecimal(GameDefine::Balance, Decimal(7)), Decimal(7));
}

TEST_F(PrefsTest, PlainKindsAndClear) {
  PlayerPrefsUtil::SetInt(GameDefine::CurrentLevel, 12);
  // 0.75 has an exact binary form, so comparing with plain equality is sound here.
  PlayerPrefsUtil::SetFloat("volume", 0.75f);
  PlayerPrefsUtil::SetString(GameDefine::PlayerID, "role-1");
  EXPECT_EQ(PlayerPrefsUtil::GetInt(GameDefine::CurrentLevel), 12);
  EXPECT_EQ(PlayerPrefsUtil::GetFloat("volume"), 0.75f);
  EXPECT_EQ(PlayerPrefsUtil::GetString(GameDefine::PlayerID), "role-1");
  EXPECT_TRUE(PlayerPrefsUtil::Exists(GameDefine::PlayerID));
  PlayerPrefsUtil::Clear();
  EXPECT_FALSE(PlayerPrefsUtil::Exists(GameDefine::PlayerID));
  EXPECT_EQ(PlayerPrefsUtil::GetInt(GameDefine::CurrentLevel), 0);
}

// Plain function pointers let one loop check every getter and setter against its key and default.
// The keys name data already stored on players' devices: changing one would make saved flags read
// as their defaults again. The guide flag's key has no Is prefix, unlike its functions.
TEST_F(PrefsTest, FlagPropertiesUseTheirKeysAndDefaults) {
  struct Flag {
    bool (*get)();
    void (*set)(bool);
    const char* key;
    bool def;
  };
  const Flag flags[] = {
      {GameDefine::IsRemoteChangeVibration, GameDefine::SetIsRemoteChangeVibration, "IsRemoteChangeVibration", true},
      {GameDefine::IsGuideGameSuccess, GameDefine::SetIsGuideGameSuccess, "GuideGameSuccess", false},
      {GameDefine::IsFristActiveOneDay, GameDefine::SetIsFristActiveOneDay, "IsFristActiveOneDay", true},
      {GameDefine::IsFirstActiveThreeDay, GameDefine::SetIsFirstActiveThreeDay, "IsFirstActiveThreeDay", true},
      {GameDefine::IsFirstActiveSevenDay, GameDefine::SetIsFirstActiveSevenDay, "IsFirstActiveSevenDay", true},
      {GameDefine::IsFirstUseProp, GameDefine::SetIsFirstUseProp, "IsFirstUseProp", true},
      {GameDefine::IsFirstPass20Level, GameDefine::SetIsFirstPass20Level, "IsFirstPass20Level", true},
      {GameDefine::IsFirstPass80Level, GameDefine::SetIsFirstPass80Level, "IsFirstPass80Level", true},
  };
  for (const auto& f : flags) {
    SCOPED_TRACE(f.key);
    EXPECT_EQ(f.get(), f.def);
    // Writing the opposite of the default proves that the getter reads the store. With the default
    // itself, a setter that wrote nothing would pass.
    f.set(!f.def);
    EXPECT_EQ(prefs::GetString(f.key), f.def ? "0" : "1");
    EXPECT_EQ(f.get(), !f.def);
  }
}

TEST_F(PrefsTest, FixedSettings) {
  EXPECT_EQ(GameDefine::WatchVideoRewardCoinsNum, 50);
  EXPECT_EQ(GameDefine::LuckyPlateCellNum, 8);
  EXPECT_EQ(GameDefine::LuckyPlateFullNum, 3);
  EXPECT_STREQ(GameDefine::GameLevelHistory, "GameLevelHistory");
  EXPECT_STREQ(GameDefine::NoAdsNotification, "Oops! The short video is not ready!");
  EXPECT_NE(std::string(GameDefine::ExchangeStr).find("${0}"), std::string::npos);
  // The screenshot path is built from the data folder, so the folder has to be set before the
  // call.
  engine::Paths::SetDataDir(dir);
  EXPECT_EQ(GameDefine::AskScreenShot(), dir.string() + "/Texture/Screenshot.jpg");
  engine::Settings::Override("terms_url", "https://example.test/terms");
  engine::Settings::Override("privacy_url", "https://example.test/privacy");
  EXPECT_EQ(GameDefine::TermsUrl(), "https://example.test/terms");
  EXPECT_EQ(GameDefine::PrivacyUrl(), "https://example.test/privacy");
}

}  // namespace
