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
  const zqplay::GameRun run = Play("theme_pick_until_completion.zqs");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Pref("CurrentThemeId").value_or(""), "bg_2");
}

TEST_F(ThemePickerTest, AStoredIdOutsideTheTableShowsTheFirstTheme) {
  SetString("CurrentThemeId", "../../prefs");
  const zqplay::GameRun run = Play("theme_unknown_id.zqs");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
