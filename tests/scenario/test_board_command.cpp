// Runs the built game headless with scripts that check generated boards.
#include "scenario_files.h"
#include "support/GameProcess.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Preferences.h"
#include "storage/SqliteManager.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game as a child process on scripts that check boards and start-up, and judges
// each run by its exit code and captured output. Every test gets its own temporary folder, where
// the game's data folder and its output file sit side by side. RunScript returns once the game has
// ended, so a test can then inspect the files it left.
struct GameRun {
  int exitCode = -1;
  std::string output;
};

class BoardCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zq_boardcmd_XXXXXX").string();
    // mkdtemp replaces the trailing X characters inside pattern itself, so the buffer must be
    // writable, and dir is taken from it only after the call has succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // The game with a fresh data folder, headless, with no video or sound device, playing scripts/`script`.
  GameRun RunScript(const std::string& script) {
    const auto process = zqtest::RunGameProcess(
        {"--headless", "--seed", "7", "--data-dir", (dir / "data").string(), "--script", zqplay::ScriptFile(script).string()},
        dir / "out.txt", /*captureStdout=*/true);
    GameRun run;
    run.exitCode = process.exitCode;
    run.output = process.output;
    return run;
  }

  fs::path dir;
};

TEST_F(BoardCommandTest, BoardsOfTheFirstAndLastLevelsAreValid) {
  const GameRun run = RunScript("board_valid.zqs");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("board of level 999 is valid"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("board of level 12 ("), std::string::npos) << run.output;
}

TEST_F(BoardCommandTest, AFailingExpectationEndsWithExitCodeOne) {
  const GameRun run = RunScript("board_missing_level.zqs");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("no level 5000 in the catalogue"), std::string::npos) << run.output;
  const GameRun bad = RunScript("board_bad_level.zqs");
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
}

TEST_F(BoardCommandTest, StartUpExtractsTheDatabaseAndChoosesACashLadder) {
  const GameRun run = RunScript("startup_database.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(dir / "data" / "config.db"));
  EXPECT_FALSE(fs::exists(dir / "data" / "config.db.tmp"));
  ASSERT_TRUE(engine::Preferences::Open(dir / "data" / "prefs.sqlite"));
  EXPECT_EQ(engine::Preferences::GetInt("ExtralFileSqlLevel"), SqliteManager::ContentVersion);
  EXPECT_FALSE(engine::Preferences::GetString("CashNum").empty());
  EXPECT_EQ(engine::Preferences::GetString("CashTotal"), "100");
  // The fallback of -5 differs from the expected 2, so a key that was never stored fails here.
  EXPECT_EQ(engine::Preferences::GetInt("PlayerBalanceConfig", -5), 2);
  // The store is reached through static calls and not owned by the fixture, so it is closed here,
  // before TearDown deletes the folder under it.
  engine::Preferences::Close();
}

}  // namespace
