// The theme picker as a player meets it: the real game, headless, on a fresh data folder.
#include <gtest/gtest.h>

#include <string>

#include "test_play_harness.h"

namespace {

using zqplay::PlayTest;

class ThemePickerTest : public PlayTest {};

TEST_F(ThemePickerTest, AtTwentyLevelsTwoThemesAreOpenAndThePickHoldsUntilTheNextCompletion) {
  SetInt("CurrentLevel", 20);
  SetString("CurrentThemeId", "bg_2");
  SetString("GuideGameSuccess", "1");
  const zqplay::GameRun run = Play(
      "wait 3\nexpect scene Home\nopen-panel ThemePanel\nwait 1\n"
      "expect theme-item bg_1 unlocked\nexpect theme-item bg_2 selected\nexpect theme-item bg_3 locked\n"
      "pick-theme bg_1\nwait 1\nexpect panel-closed ThemePanel\nexpect theme bg_1\n"
      // The pick holds for the level played next...
      "open-game\nwait-state Start\nexpect backdrop bg/bg_1\n"
      "swipe BEAR\nswipe LION\nswipe WOLF\nwait 3\n"
      // ...and its completion puts the newest unlocked theme back, with its scenery.
      "expect level 21\nexpect theme bg_2\nexpect backdrop bg/bg_2\nwait-state Start\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Pref("CurrentThemeId").value_or(""), "bg_2");
}

TEST_F(ThemePickerTest, AStoredIdOutsideTheTableShowsTheFirstTheme) {
  SetString("CurrentThemeId", "../../prefs");
  const zqplay::GameRun run = Play("wait 3\nexpect theme bg_1\nopen-game\nwait-state Start\nexpect backdrop bg/bg_1\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
