// The balance and cash-out panels against the development cash server: the real game, headless,
// on a fresh data folder, its cash server address pointed at a server on a free loopback port.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/DevServer.h"
#include "scenario_files.h"
#include "test_play_harness.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

class CashPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zq_cash_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    unsetenv("ZQ_SETTING_cash_server_url");
    if (!HasFailure()) fs::remove_all(dir);
  }

  void UseServer(const std::string& url) { setenv("ZQ_SETTING_cash_server_url", url.c_str(), 1); }

  // Runs scripts/`script`; the result's output holds the whole log.
  zqtest::GameProcessResult Run(const std::string& script) {
    return zqtest::RunGameProcess(
        {"--headless", "--data-dir", (dir / "data").string(), "--script", zqplay::ScriptFile(script).string()},
        dir / "output.txt", /*captureStdout=*/true);
  }
  static void ExpectPassed(const zqtest::GameProcessResult& r) {
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output.find("script line"), std::string::npos) << ScriptLines(r.output);
  }
  static std::string ScriptLines(const std::string& output) {
    std::string lines;
    for (size_t at = 0; at < output.size();) {
      size_t end = output.find('\n', at);
      if (end == std::string::npos) end = output.size();
      const std::string line = output.substr(at, end - at);
      if (line.find("script") != std::string::npos) lines += line + "\n";
      at = end + 1;
    }
    return lines;
  }
  std::string StoredBalance() {
    sqlite3* handle = nullptr;
    std::string value = "(none)";
    if (sqlite3_open_v2((dir / "data" / "prefs.sqlite").string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = 'Balance'", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return value;
  }
  int Payouts(const fs::path& db) {
    sqlite3* handle = nullptr;
    int count = -1;
    if (sqlite3_open_v2(db.string().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM payouts", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return count;
  }

  fs::path dir;
};

TEST_F(CashPanelsTest, ABalanceBelowTheThresholdIsRefusedByEveryButton) {
  test::DevServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  UseServer(server.Url());
  ExpectPassed(Run("cash_below_threshold.zqs"));
}

TEST_F(CashPanelsTest, ABalanceOf130PaysTheThresholdAndLeaves30) {
  const fs::path db = dir / "server.sqlite";
  test::DevServer server({"--db", db.string()});
  ASSERT_TRUE(server.Running()) << server.Error();
  UseServer(server.Url());
  ExpectPassed(Run("cash_payout.zqs"));
  EXPECT_EQ(Payouts(db), 1);
}

TEST_F(CashPanelsTest, DifferentOrDecoratedAddressesAreRefusedBeforeAnyRequest) {
  const fs::path db = dir / "server.sqlite";
  test::DevServer server({"--db", db.string()});
  ASSERT_TRUE(server.Running()) << server.Error();
  UseServer(server.Url());
  ExpectPassed(Run("cash_refused_addresses.zqs"));
  EXPECT_EQ(Payouts(db), 0);
}

TEST_F(CashPanelsTest, AFirstPayoutInARunWithoutALoginLogsInFirst) {
  // The start-up login and its retry fail, so the run has no login when the payout is asked.
  test::DevServer server({"--fail-first", "2"});
  ASSERT_TRUE(server.Running()) << server.Error();
  UseServer(server.Url());
  const auto run = Run("cash_payout.zqs");
  ExpectPassed(run);
  const size_t login = run.output.rfind("NetMoudle-Login : {");
  const size_t payout = run.output.find("NetMoudle-DrawalBalance-");
  ASSERT_NE(login, std::string::npos) << run.output;
  ASSERT_NE(payout, std::string::npos);
  EXPECT_LT(login, payout);
}

TEST_F(CashPanelsTest, AnUnreachableServerShowsTheFailureAndKeepsTheBalance) {
  int port = 0;
  {
    test::DevServer closed;  // a port that was free a moment ago and is closed now
    ASSERT_TRUE(closed.Running()) << closed.Error();
    port = closed.Port();
  }
  UseServer("http://127.0.0.1:" + std::to_string(port));
  ExpectPassed(Run("cash_server_failure.zqs"));
}

TEST_F(CashPanelsTest, AKillDuringThePayoutRequestNeverDeductsTwice) {
  const fs::path db = dir / "server.sqlite";
  // Only the payout's answer is late, and by far more than the few frames the script waits
  // between seeing the request out and the kill: a sanitised build on a loaded machine can take
  // seconds over them.
  test::DevServer server({"--db", db.string(), "--delay-ms", "12000", "--delay-path", "/line/balance.php"});
  ASSERT_TRUE(server.Running()) << server.Error();
  UseServer(server.Url());
  // Killed while the request is on its way (the server pays it): the answer never arrives.
  const auto killed = Run("cash_killed_request.zqs");
  EXPECT_EQ(killed.exitCode, 128 + 9);
  EXPECT_EQ(StoredBalance(), "130");
  // The server pays once its delay is over; the restart must come after that, however slowly a
  // loaded machine runs either process.
  for (int i = 0; i < 600 && Payouts(db) < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The next start settles the payout that was out as paid, so its login cannot hand the server
  // the old balance and the same payout cannot go through again.
  const auto again = Run("cash_restart.zqs");
  EXPECT_EQ(again.exitCode, 0) << ScriptLines(again.output);
  EXPECT_EQ(StoredBalance(), "30");
  EXPECT_EQ(Payouts(db), 1);
}

}  // namespace

namespace {

class EarnedCashTest : public zqplay::PlayTest {};

// Closing the earned form shows an interstitial only from CurrentLevel 7 on.
TEST_F(EarnedCashTest, TheInterstitialFollowsAnEarnedAmountFromTheEighthLevel) {
  for (const auto& [level, ad] : {std::pair{"6", "inactive"}, std::pair{"7", "active"}}) {
    SCOPED_TRACE(level);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    const zqplay::GameRun run = Play("cash_earned_then_ad.zqs", {{"LEVEL", level}, {"EARNED", "0.50"}, {"AD", ad}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
}

}  // namespace
