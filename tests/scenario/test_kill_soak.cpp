// The kill test: plays scripted levels (answers, an extra word, props, a completion) and
// SIGKILLs the game from outside at random moments. After each kill the stored state must pass
// SQLite's integrity check, hold everything the game had acknowledged (a step's "ack" line is
// printed once its expectations held), hold no coin change twice, and start again where it was.
// ZQ_KILLS sets the number of kills (a short run by default, `make soak` for more), ZQ_KILL_JOBS
// how many games run at once and ZQ_KILL_SEED the moments.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "test_play_harness.h"

namespace zqplay {
namespace {

using Clock = std::chrono::steady_clock;

// The scripted play has this many steps (scripts/soak/1.zqs to N.zqs); soak_play.zqs with STEPS=n
// opens the level and plays the first n, each followed by its "ack" line.
constexpr size_t kSteps = 8;

ScriptVariables Steps(size_t steps) { return {{"STEPS", std::to_string(steps)}}; }

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// What the store holds, read as the next start would.
struct Stored {
  std::string integrity;
  int coins = 0;
  int level = 0;
  std::string record;
  std::set<std::string> found;   // answers and extra words of the saved level
  int recordLevel = -1;          // the saved level's number
};

Stored ReadStored(const fs::path& prefs) {
  Stored s;
  sqlite3* db = nullptr;
  sqlite3_open(prefs.c_str(), &db);  // read-write, so a journal left by the kill is recovered
  auto text = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      value = t ? t : "";
    }
    sqlite3_finalize(st);
    return value;
  };
  s.integrity = text("PRAGMA integrity_check");
  const std::string coins = text("SELECT value FROM prefs WHERE key = 'PlayerCoin'");
  s.coins = coins.empty() ? 200 : std::atoi(coins.c_str());
  s.level = std::atoi(text("SELECT value FROM prefs WHERE key = 'CurrentLevel'").c_str());
  s.record = text("SELECT value FROM prefs WHERE key = 'GameLevelHistory'");
  sqlite3_close(db);
  const auto json = nlohmann::json::parse(s.record, nullptr, false);
  if (json.is_object()) {
    s.recordLevel = json.value("Level", -1);
    for (const char* list : {"AnswerList", "ExtraList"}) {
      if (json.contains(list) && json[list].is_array()) {
        for (const auto& word : json[list]) {
          if (word.is_string()) s.found.insert(word.get<std::string>());
        }
      }
    }
  }
  return s;
}

class KillTest : public PlayTest {
 protected:
  // A fresh data folder at `data` with the known first level and coins for the props.
  static void Seed(const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    sqlite3* db = nullptr;
    sqlite3_open((data / "prefs.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                 " value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    auto put = [&](const char* key, int kind, const std::string& value) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 2, kind);
      if (kind == 0) sqlite3_bind_int(st, 3, std::atoi(value.c_str()));
      else sqlite3_bind_text(st, 3, value.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    };
    put("GameLevelHistory", 2, KnownBoard());
    put("GuideGameSuccess", 2, "1");
    put("PlayerCoin", 0, "1000");
    sqlite3_finalize(st);
    sqlite3_close(db);
  }

  static std::vector<std::string> GameArgs(const fs::path& data, const std::string& script,
                                           const ScriptVariables& variables = {}) {
    std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--seed", "7",
                                  "--script", ScriptFile(script).string()};
    for (const auto& [name, value] : variables) {
      args.push_back("--set");
      args.push_back(name + "=" + value);
    }
    return args;
  }

  // Plays `script` on `data` to its end.
  static zqtest::GameProcessResult PlayOn(const fs::path& data, const fs::path& work, const std::string& script,
                                          const ScriptVariables& variables = {}) {
    return zqtest::RunGameProcess(GameArgs(data, script, variables), work / "output.txt", /*captureStdout=*/true);
  }

  // The last step acknowledged in an output, -1 for none.
  static int LastAck(const std::string& output) {
    int last = -1;
    for (size_t at = output.find("script: ack "); at != std::string::npos; at = output.find("script: ack ", at + 1)) {
      last = std::max(last, std::atoi(output.c_str() + at + 12));
    }
    return last;
  }
};

TEST_F(KillTest, RandomKillsLoseNothingAcknowledgedAndPayNothingTwice) {
  const int kills = EnvInt("ZQ_KILLS", 24);
  const int jobs = std::max(1, EnvInt("ZQ_KILL_JOBS", 4));
  const unsigned seed = static_cast<unsigned>(EnvInt("ZQ_KILL_SEED", 20261224));

  // The state after each prefix of the play (snapshot k: k steps done), from whole runs.
  std::vector<Stored> after(kSteps + 1);
  double fullSeconds = 0;
  {
    std::vector<std::thread> runs;
    std::mutex failMutex;
    std::vector<std::string> failures;
    std::atomic<size_t> next{0};
    for (int j = 0; j < jobs; ++j) {
      runs.emplace_back([&] {
        for (size_t k; (k = next++) <= kSteps;) {
          const fs::path work = dir / ("prefix" + std::to_string(k));
          fs::create_directories(work);
          Seed(work / "data");
          const auto start = Clock::now();
          const auto run = PlayOn(work / "data", work, "soak_play.zqs", Steps(k));
          const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
          std::lock_guard lock(failMutex);
          if (run.exitCode != 0 || LastAck(run.output) != static_cast<int>(k) - 1) {
            failures.push_back("the play up to step " + std::to_string(k) + " failed:\n" + run.output.substr(0, 4000));
          }
          after[k] = ReadStored(work / "data" / "prefs.sqlite");
          if (k == kSteps) fullSeconds = seconds;
        }
      });
    }
    for (auto& t : runs) t.join();
    ASSERT_TRUE(failures.empty()) << failures.front();
  }

  std::mutex resultMutex;
  std::vector<std::string> faults;
  std::map<int, int> ackCounts;  // last acknowledged step -> kills
  std::atomic<int> next{0};
  auto worker = [&](int id) {
    const fs::path work = dir / ("worker" + std::to_string(id));
    fs::create_directories(work);
    const fs::path data = work / "data";
    for (int kill; (kill = next++) < kills;) {
      std::mt19937 random(seed + static_cast<unsigned>(kill));
      // From the middle of loading to a little after the last step.
      const double delay = std::uniform_real_distribution<double>(2.0, std::max(2.5, 0.9 * fullSeconds))(random);
      Seed(data);
      const pid_t pid = zqtest::StartGameProcess(GameArgs(data, "soak_play.zqs", Steps(kSteps)), work / "output.txt", true);
      std::this_thread::sleep_for(std::chrono::duration<double>(delay));
      ::kill(pid, SIGKILL);
      const auto killed = zqtest::WaitGameProcess(pid, work / "output.txt");
      const int ack = killed.exitCode == 0 ? static_cast<int>(kSteps) - 1 : LastAck(killed.output);
      const Stored now = ReadStored(data / "prefs.sqlite");
      // The step after the last acknowledged one may or may not have reached the store.
      const Stored& done = after[static_cast<size_t>(ack + 1)];
      const Stored& maybe = after[std::min(static_cast<size_t>(ack + 2), kSteps)];
      std::string why;
      if (now.integrity != "ok") why += " integrity: " + now.integrity + ";";
      if (now.coins != done.coins && now.coins != maybe.coins) {
        why += " coins " + std::to_string(now.coins) + ", expected " + std::to_string(done.coins) + " or " +
               std::to_string(maybe.coins) + ";";
      }
      if (now.level != done.level && now.level != maybe.level) why += " level " + std::to_string(now.level) + ";";
      if (now.recordLevel == done.recordLevel) {
        for (const std::string& word : done.found) {
          if (!now.found.count(word)) why += " acknowledged " + word + " lost;";
        }
      }
      if (why.empty()) {
        // The next start resumes that very state.
        const auto resumed = PlayOn(data, work, "soak_resume.zqs", {{"COINS", std::to_string(now.coins)}});
        if (resumed.exitCode != 0) why += " restart failed: " + resumed.output.substr(0, 2000);
      }
      std::lock_guard lock(resultMutex);
      ++ackCounts[ack];
      if (!why.empty()) {
        faults.push_back("kill " + std::to_string(kill) + " (seed " + std::to_string(seed) + ", " + std::to_string(delay) +
                         " s, last ack " + std::to_string(ack) + "):" + why);
      }
    }
  };
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j) workers.emplace_back(worker, j);
  for (auto& t : workers) t.join();

  std::cout << "kill test: " << kills << " kills, " << faults.size() << " lost or corrupted states; kills by last step:";
  for (const auto& [ack, count] : ackCounts) std::cout << " " << ack << ":" << count;
  std::cout << std::endl;
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace zqplay
