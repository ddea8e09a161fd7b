/*
 * Each test gets its own temporary folder, seeds the SQLite preferences in it, lets a scripted
 * child process play on them, then reads the preferences back to check what was stored. The file
 * on disk is the only state shared between test and game, so seeding comes before Play() and
 * reading after it. Every helper opens and closes its own connection, so the fixture holds none
 * while the child runs.
 */
#pragma once
// Plays the built game headless in a child process on a fresh data folder, and reads and writes
// its preference file (table prefs: key, kind 0 int / 1 float / 2 string, value) around a run.
#include "scenario_files.h"
#include "support/GameProcess.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>


namespace zqplay {

namespace fs = std::filesystem;

using ScriptVariables = std::vector<std::pair<std::string, std::string>>;

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and the string then
    // holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "zq_play_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // SQLite creates a missing database file but not its parent folder, so this must exist before
    // the first SetPref().
    fs::create_directories(DataDir());
  }
  void TearDown() override {
    // A failed test keeps its folder, so the preferences it ended with can still be inspected.
    if (!HasFailure()) fs::remove_all(dir);
  }

  fs::path DataDir() const { return dir / "data"; }
  fs::path PrefsFile() const { return DataDir() / "prefs.sqlite"; }

  // Runs scripts/`script` with ${NAME} values for it.
  GameRun Play(const std::string& script, const ScriptVariables& variables = {}, unsigned seed = 7,
               const zqtest::DeviceFaults& faults = {}) {
    GameRun run;
    std::vector<std::string> args{"--headless", "--data-dir", DataDir().string(), "--seed", std::to_string(seed),
                                  "--script", ScriptFile(script).string()};
    for (const auto& [name, value] : variables) {
      args.push_back("--set");
      args.push_back(name + "=" + value);
    }
    const auto process = zqtest::RunGameProcess(args, dir / "output.txt", /*captureStdout=*/true, faults);
    // A negative code returns the untouched default: exitCode -1 and no output.
    if (process.exitCode < 0) return run;
    run.output = process.output;
    // Keep only what a failing test needs: the script's own complaints.
    std::string lines;
    for (size_t at = 0; at < run.output.size();) {
      size_t end = run.output.find('\n', at);
      // A last line without a newline ends at the text's end; at then passes the size and the loop
      // stops.
      if (end == std::string::npos) end = run.output.size();
      std::string line = run.output.substr(at, end - at);
      if (line.find("script") != std::string::npos || line.find("error") != std::string::npos ||
          line.find("ERROR") != std::string::npos || line.find("runtime") != std::string::npos)
        lines += line + "\n";
      at = end + 1;
    }
    run.output = lines;
    run.exitCode = process.exitCode;
    return run;
  }

  // ---- the preference file ----
  sqlite3* OpenPrefs() {
    // The caller must close the handle. Creating the table here lets tests seed before the game
    // has ever run.
    sqlite3* db = nullptr;
    sqlite3_open(PrefsFile().string().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
                 " kind INTEGER NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    return db;
  }
  void SetPref(const std::string& key, int kind, const std::string& value) {
    sqlite3* db = OpenPrefs();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, kind);
    // The value column has no declared type, so SQLite keeps what is bound: an integer for kind 0,
    // text for the other kinds.
    if (kind == 0) sqlite3_bind_int(st, 3, std::atoi(value.c_str()));
    else sqlite3_bind_text(st, 3, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  void SetInt(const std::string& key, int v) { SetPref(key, 0, std::to_string(v)); }
  void SetString(const std::string& key, const std::string& v) { SetPref(key, 2, v); }
  std::optional<std::string> Pref(const std::string& key) {
    sqlite3* db = OpenPrefs();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> value;
    if (sqlite3_step(st) == SQLITE_ROW) {
      // Integers come back as decimal text. The copy is made before finalize, which invalidates
      // the pointer; a NULL value gives "", while a missing row gives nullopt.
      const unsigned char* text = sqlite3_column_text(st, 0);
      value = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
  }
  std::string Record() { return Pref("GameLevelHistory").value_or(""); }
  // With no stored row the balance counts as 200, so tests that never set coins still start their
  // sums from 200.
  int Coins() { return std::atoi(Pref("PlayerCoin").value_or("200").c_str()); }

  // A first level on the known board, the guide already done.
  void UseKnownBoard(int coins = 200) {
    SetString("GameLevelHistory", KnownBoard());
    SetString("GuideGameSuccess", "1");
    SetInt("PlayerCoin", coins);
  }

  fs::path dir;
};

}  // namespace zqplay
