// The home screen and its panels played headless: the entry fade, the banner, the daily reward,
// free-coin videos, a prop paid for by a video, the music switch and settings that survive a kill.
#include "test_play_harness.h"

namespace {

using zqplay::GameRun;
using zqplay::PlayTest;
namespace fs = std::filesystem;

// The start-up screen, then the home screen with its entry animation finished.
constexpr const char* kAtHome = "wait-scene Home\nwait 1\n";
// Arms the daily reward as a new day's first level does, and comes back home.
// (A scene change is refused during the half second after the last one.)
constexpr const char* kArmDailyReward =
    "wait-scene Home\nwait 1\nopen-game\nwait-state Start\nkey escape\nwait-scene Home\nwait 1\n";

class HomeTest : public PlayTest {};

TEST_F(HomeTest, ArrivalFromStartUpIsAtFullAlphaAndLaterOnesFadeIn) {
  const GameRun run = Play(
      "wait-scene Home\nframes 2\nexpect alpha HomeUI 1\n"
      "wait 1\nopen-game\nwait-state Start\nkey escape\n"
      "wait-scene Home\nframes 4\nexpect alpha HomeUI <0.6\nwait 0.5\nexpect alpha HomeUI 1\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HomeTest, PlayLabelShowsTheLevelAndTheBannerComesFromIndexSeven) {
  struct Case {
    int level;
    const char* label;
    bool banner;
  };
  const Case cases[] = {{0, "LEVEL 1", false}, {6, "LEVEL 7", false}, {7, "LEVEL 8", true}};
  for (const auto& c : cases) {
    SetInt("CurrentLevel", c.level);
    const GameRun run = Play(std::string(kAtHome) + "wait 4\nexpect text m_LevelText " + c.label + "\n" +
                             (c.banner ? "expect active AdBanner\n" : "expect inactive AdBanner\n"));
    EXPECT_EQ(run.exitCode, 0) << c.level << "\n" << run.output;
  }
}

TEST_F(HomeTest, EachHomeButtonOpensItsPanelOrScene) {
  const GameRun run = Play(std::string(kAtHome) +
                           "home settings\nwait 0.5\nexpect panel SettingPanel\nclose-panel SettingPanel\nwait 0.5\n"
                           "expect no-panel SettingPanel\n"
                           "home shop\nwait 0.5\nexpect panel FreeCoinsPanel\nfree-coins close\nwait 0.5\n"
                           "expect no-panel FreeCoinsPanel\n"
                           // Without a theme picker in the build the home screen comes straight back.
                           "home theme\nwait 1.5\nexpect alpha HomeUI 1\n"
                           "home play\nwait-scene GameScene\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HomeTest, DailyRewardIsCollectedOnceAndLostIfTheAppClosesWhileItIsOpen) {
  const GameRun first = Play("wait-scene Home\nwait 1\nexpect no-panel DailyRewardPanel\n" + std::string(kArmDailyReward) +
                             "expect panel DailyRewardPanel\ncrash\n");
  ASSERT_NE(first.exitCode, 0);
  EXPECT_FALSE(Pref("DailyRewardDate").value_or("").empty());
  const GameRun again = Play(std::string(kAtHome) + "expect no-panel DailyRewardPanel\n");
  EXPECT_EQ(again.exitCode, 0) << again.output;

  // On a fresh install the same path ends with the reward collected.
  fs::remove_all(DataDir());
  fs::create_directories(DataDir());
  const GameRun collect = Play(std::string(kArmDailyReward) +
                               "expect panel DailyRewardPanel\ndaily collect\nwait 2\nexpect no-panel DailyRewardPanel\n");
  EXPECT_EQ(collect.exitCode, 0) << collect.output;
  const int coins = Coins();
  const int props = std::atoi(Pref("PropShuffleNum").value_or("0").c_str()) +
                    std::atoi(Pref("PropHintLetterNum").value_or("0").c_str()) +
                    std::atoi(Pref("PropHintZadaNum").value_or("0").c_str());
  EXPECT_TRUE(coins > 200 || props > 0) << "coins " << coins << ", props " << props;
}

TEST_F(HomeTest, TwoFreeCoinVideosPayOneHundred) {
  const GameRun run = Play(std::string(kAtHome) +
                           "ad wait-ready video\nhome shop\nwait 0.5\nfree-coins watch\nad wait-ready video\n"
                           "free-coins watch\nwait 2\nexpect coins 300\nexpect panel FreeCoinsPanel\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Coins(), 300);
}

TEST_F(HomeTest, PropWithoutCoinsOpensFreeCoinsAndAVideoPaysForIt) {
  UseKnownBoard(/*coins=*/0);
  const GameRun run = Play(std::string(zqplay::kOpenLevel) +
                           "prop shuffle\nwait 0.5\nexpect panel FreeCoinsPanel\nexpect coins 0\n"
                           "ad wait-ready video\nfree-coins watch\nwait 2\nexpect coins 50\n"
                           "free-coins close\nwait 0.5\nclear-sounds\nprop shuffle\nwait 0.5\n"
                           "expect coins 0\nexpect sound prop_shuffle\nexpect no-panel FreeCoinsPanel\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HomeTest, MusicSwitchedOffAndOnIsHeardAgain) {
  struct Case {
    const char* stored;  // the music preference at launch
    const char* script;
  };
  const Case cases[] = {
      {"1", "expect music playing\nswitch music\nwait 0.5\nexpect music silent\nexpect pref music off\n"
            "switch music\nwait 0.5\nexpect music playing\nexpect pref music on\n"},
      // The home track was chosen while muted: switching on must start it, not resume nothing.
      {"0", "expect music silent\nswitch music\nwait 0.5\nexpect music playing\nexpect pref music on\n"},
  };
  for (const auto& c : cases) {
    SetString("AudioMusicState", c.stored);
    const GameRun run = Play(std::string(kAtHome) + "home settings\nwait 0.5\n" + c.script);
    EXPECT_EQ(run.exitCode, 0) << c.stored << "\n" << run.output;
  }
}

TEST_F(HomeTest, SwitchedSettingSurvivesAKillAtOnce) {
  struct Case {
    const char* word;
    const char* key;
  };
  const Case cases[] = {{"music", "AudioMusicState"}, {"sound", "AudioEffectState"}};
  for (const auto& c : cases) {
    const GameRun run = Play(std::string(kAtHome) + "home settings\nwait 0.5\nswitch " + c.word + "\ncrash\n");
    ASSERT_NE(run.exitCode, 0) << c.word;
    EXPECT_EQ(Pref(c.key).value_or(""), "0") << c.word;
    const GameRun again = Play(std::string(kAtHome) + "expect pref " + c.word + " off\n");
    EXPECT_EQ(again.exitCode, 0) << c.word << "\n" << again.output;
  }
}

}  // namespace
