// The level-complete panel in the real game: the chapter box, the theme unlock, the ladder step,
// the ads it asks for, the attribution milestone, the analytics of a long run, and kills at
// several moments of a completion that pays.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_play_harness.h"

namespace zqplay {
namespace {

class CompletePanel : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // No interstitial fills, so nothing full-screen takes the taps; requests are still noted.
    setenv("ZQ_SETTING_ads_fill_rate", "0", 1);
  }
  void TearDown() override {
    unsetenv("ZQ_SETTING_ads_fill_rate");
    unsetenv("ZQ_SETTING_ads_remove_ad");
    PlayTest::TearDown();
  }
  int Int(const std::string& key, int def = 0) { return std::atoi(Pref(key).value_or(std::to_string(def)).c_str()); }
  // A fresh data folder at `level` (CurrentLevel), the guide done.
  void FreshAt(int level) {
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    SetInt("CurrentLevel", level);
    SetString("GuideGameSuccess", "1");
  }
  std::string File(const std::string& name) {
    std::ifstream in(DataDir() / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(CompletePanel, ChapterBoxEveryTenthLevel) {
  struct Case {
    int currentLevel;
    int chapter;
    bool box;
  };
  for (const Case c : {Case{9, 10, true}, Case{19, 10, true}, Case{10, 1, false}}) {
    SCOPED_TRACE("completing the level shown as " + std::to_string(c.currentLevel + 1));
    FreshAt(c.currentLevel);
    const GameRun run = Play("complete_wait.zqs", {{"SHOWN", std::to_string(c.currentLevel + 1)},
                                                   {"NEXT", std::to_string(c.currentLevel + 2)},
                                                   {"CHAPTER", std::to_string(c.chapter)}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int paid = Coins() - 200;
    if (c.box) {
      EXPECT_GE(paid, 20);
      EXPECT_LE(paid, 50);
    } else {
      EXPECT_EQ(paid, 0);
    }
  }
}

TEST_F(CompletePanel, ThemeUnlockWaitsForCollect) {
  FreshAt(19);
  const GameRun run = Play("complete_unlock.zqs", {{"SHOT", (dir / "unlock.png").string()}});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Pref("CurrentThemeId").value_or(""), "bg_2");
}

TEST_F(CompletePanel, LadderStepWithCashOn) {
  struct Case {
    int balanceLevel;
    std::string ads;
    std::string balance;
    std::string balancePanel;
  };
  // The ladder's first step pays; past its last step nothing is paid, and the interstitial rule
  // applies.
  // The balance panel over the completion panel hides the medium rectangle.
  for (const Case& c : {Case{1, "mrec:on mrec:off", "paid", "open"},
                        Case{100000, "mrec:on interstitial:Level_Complete", "", "closed"}}) {
    SCOPED_TRACE("balance level " + std::to_string(c.balanceLevel));
    FreshAt(8);
    SetInt("ShowBalance", 1);
    SetInt("PlayerBalanceLevel", c.balanceLevel);
    const GameRun run = Play("complete_cash.zqs", {{"ADS", c.ads}, {"BALANCE_PANEL", c.balancePanel}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Int("PlayerBalanceLevel"), c.balanceLevel + 1);
    const std::string balance = Pref("Balance").value_or("0");
    if (c.balance.empty()) EXPECT_TRUE(balance == "0" || balance.empty()) << balance;
    else EXPECT_GT(std::atof(balance.c_str()), 0) << balance;
  }
}

TEST_F(CompletePanel, AdScheduleOfTwelveLevels) {
  std::string withAds;
  for (int level = 1; level <= 6; ++level) withAds += " mrec:on mrec:off";
  withAds += " banner:on";
  for (int level = 7; level <= 12; ++level) withAds += " mrec:on interstitial:Level_Complete mrec:off";
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "ads removed" : "ads on");
    if (removed) setenv("ZQ_SETTING_ads_remove_ad", "true", 1);
    FreshAt(0);
    const GameRun run = Play("complete_levels.zqs", {{"ADS", removed ? "none" : withAds.substr(1)}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST_F(CompletePanel, AttributionMilestoneOnce) {
  struct Case {
    int currentLevel;
    std::string script;
    int sent;
  };
  // The level shown as 51 is not past 50 by its index; 52 is, and the next one sends nothing more.
  for (const Case& c : {Case{50, "complete_one.zqs", 0}, Case{50, "complete_two.zqs", 1}, Case{51, "complete_two.zqs", 1}}) {
    SCOPED_TRACE(c.script + " from the level shown as " + std::to_string(c.currentLevel + 1));
    FreshAt(c.currentLevel);
    const GameRun run = Play(c.script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(File("attribution_events.jsonl"), "LevelComplete"), c.sent);
    EXPECT_EQ(Int("GameComplete"), c.sent);
  }
}

TEST_F(CompletePanel, AnalyticsOfARunPastDayOneAndLevelTwenty) {
  FreshAt(19);
  // Installed two days ago (UTC ticks since year 1, with the UTC mark).
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count() - 2 * 86400;
  const int64_t ticks = seconds * 10000000LL + 621355968000000000LL;
  SetString("AppFirstOpen", std::to_string(ticks | (int64_t(1) << 62)));
  const GameRun run = Play("complete_wait.zqs", {{"SHOWN", "20"}, {"NEXT", "21"}, {"CHAPTER", "10"}});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string facebook = File("analytics_facebook.jsonl");
  EXPECT_NE(facebook.find("fb_mobile_search"), std::string::npos);
  EXPECT_NE(facebook.find("fb_mobile_achievement_unlocked"), std::string::npos);
  EXPECT_NE(File("analytics_firebase.jsonl").find("unlock_achievement"), std::string::npos);
  EXPECT_NE(File("attribution_events.jsonl").find("Rating"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(DataDir()))
    if (entry.path().filename().string().rfind("analytics_", 0) == 0) {
      std::ifstream in(entry.path());
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text.find("\"OneDayRetain\""), std::string::npos) << entry.path();
    }
}

TEST_F(CompletePanel, CloseButtonWorksOverThePanel) {
  FreshAt(0);
  const GameRun run = Play("complete_close.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(CompletePanel, KilledDuringAChapterBox) {
  // From the last word: the closing animation, the panel's fade, the box's jump, its coins'
  // flight and after it.
  for (int frames : {0, 30, 120, 200, 300, 420}) {
    SCOPED_TRACE("killed " + std::to_string(frames) + " frames after the last word");
    FreshAt(9);
    const GameRun killed = Play("complete_killed.zqs", {{"FRAMES", std::to_string(frames)}});
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    const int paid = Coins() - 200;
    EXPECT_EQ(Int("CurrentLevel"), 10);
    EXPECT_GE(paid, 20);
    EXPECT_LE(paid, 50);
    const GameRun resumed = Play("open_level.zqs");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_EQ(Coins() - 200, paid);
    EXPECT_EQ(Int("CurrentLevel"), 10);
  }
}

TEST_F(CompletePanel, KilledDuringALadderStep) {
  // The step comes when the panel's bars are full; before it nothing of it is stored, after it
  // both the level and its cash are, and a restart adds neither again.
  for (int frames : {0, 100, 160, 200, 260, 400}) {
    SCOPED_TRACE("killed " + std::to_string(frames) + " frames after the last word");
    FreshAt(8);
    SetInt("ShowBalance", 1);
    const GameRun killed = Play("complete_killed.zqs", {{"FRAMES", std::to_string(frames)}});
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    const int level = Int("PlayerBalanceLevel", 1);
    const std::string balance = Pref("Balance").value_or("0");
    // The amount depends on the ladder this install drew; the first step always pays something.
    EXPECT_TRUE((level == 1 && (balance == "0" || balance.empty())) || (level == 2 && balance != "0" && !balance.empty()))
        << "balance level " << level << " with balance " << balance;
    const GameRun resumed = Play("open_level.zqs");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_EQ(Int("PlayerBalanceLevel", 1), level);
    EXPECT_EQ(Pref("Balance").value_or("0"), balance.empty() ? "0" : balance);
  }
}

}  // namespace
}  // namespace zqplay
