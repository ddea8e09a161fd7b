// Storage costs: one extra-word lookup through its database queue, loading the level catalogue,
// and one coin update written to the preference store.
#include <benchmark/benchmark.h>

#include <chrono>

#include <thread>
#include <sqlite3.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/EventManager.h"
#include "core/TaskQueue.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "storage/LevelListLoader.h"
#include "storage/DictExtra.h"
#include "storage/PlayerDataModule.h"
#include "storage/SqliteDatabase.h"
#include "storage/SqliteManager.h"

namespace fs = std::filesystem;

namespace {

// Measures the word lookup, the catalogue load and the coin update against files in a fresh
// temporary folder. ScratchDir creates that folder on first use and makes it the engine's data
// folder, so it has to run before anything is opened there by bare name. Dictionary copies the
// packaged database into it once and shares one open object among the lookup benchmarks. Those
// time the whole lookup, the queue hand-off and the bare query separately, so the parts can be
// compared with the total.
const fs::path& ScratchDir() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "zq_bench_storage_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    engine::Paths::SetDataDir(pattern);
    return fs::path(pattern);
  }();
  return dir;
}

// Evaluating the copy's target calls ScratchDir, so the data folder is set before config.db is
// opened by name alone. The object is held by a plain pointer and never deleted, so its destructor
// does not run at exit.
SqliteDatabase& Dictionary() {
  static SqliteDatabase* db = [] {
    std::string error;
    if (!SqliteManager::CopyDatabaseFile(engine::Paths::Resource("db/config.db"), ScratchDir() / "config.db", &error)) std::abort();
    return new SqliteDatabase("config.db");
  }();
  return *db;
}

void BM_ExtraWordLookup(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);  // the statement log line is measured apart from the query
  SqliteDatabase& db = Dictionary();
  const char* words[] = {"AARDVARKS", "ZQXV", "ABACUS", "TRUFFLE"};
  size_t i = 0;
  for (auto _ : state) {
    // Cycles through the four words, so the average covers all of them and not one repeated key:
    // calls 0 to 5 use words 0, 1, 2, 3, 0, 1.
    benchmark::DoNotOptimize(DictExtra::IsExtraWord(&db, words[i++ % 4]));
  }
  // The log level is shared by the whole process, so it is put back for the benchmarks that
  // follow.
  spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_ExtraWordLookup)->Unit(benchmark::kMicrosecond);

// One lookup after a quiet moment, as at the end of a swipe: the database's worker is asleep.
void BM_ExtraWordLookupAfterPause(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  SqliteDatabase& db = Dictionary();
  const char* words[] = {"AARDVARKS", "ZQXV", "ABACUS", "TRUFFLE"};
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.ResumeTiming();
    benchmark::DoNotOptimize(DictExtra::IsExtraWord(&db, words[i++ % 4]));
  }
  spdlog::set_level(spdlog::level::info);
}
// The count is fixed because the 2 ms sleeps are not timed: 300 rounds already take at least 0.6 s
// of real time, and filling the usual minimum with microsecond samples would take far longer.
BENCHMARK(BM_ExtraWordLookupAfterPause)->Unit(benchmark::kMicrosecond)->Iterations(300);

// What the lookup costs apart from its query: one empty hand-off to the database's queue and back.
void BM_QueueRoundTrip(benchmark::State& state) {
  auto queue = Dictionary().Queue();
  for (auto _ : state) queue->RunSync([] {});
}
BENCHMARK(BM_QueueRoundTrip)->Unit(benchmark::kMicrosecond);

// And the query alone, on the calling thread.
void BM_ExtraWordQueryOnly(benchmark::State& state) {
  // Called only for its side effect: it puts config.db in the scratch folder before the open
  // below.
  Dictionary();
  sqlite3* db = nullptr;
  // A separate read-only connection, so these queries pass through neither the SqliteDatabase
  // object nor its queue.
  sqlite3_open_v2((ScratchDir() / "config.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const char* words[] = {"AARDVARKS", "ZQXV", "ABACUS", "TRUFFLE"};
  size_t i = 0;
  for (auto _ : state) {
    sqlite3_stmt* statement = nullptr;
    // Prepared and finalised in every iteration, so the figure includes compiling the SQL as well
    // as running it.
    sqlite3_prepare_v2(db, "SELECT word FROM dict_extra WHERE word = ? LIMIT 1", -1, &statement, nullptr);
    // SQLITE_STATIC tells SQLite not to copy the text, which is valid because the words are
    // literals that outlive the statement.
    sqlite3_bind_text(statement, 1, words[i++ % 4], -1, SQLITE_STATIC);
    benchmark::DoNotOptimize(sqlite3_step(statement));
    // Each statement must be finalised before the close after the loop, as sqlite3_close refuses a
    // connection that still has open statements.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_ExtraWordQueryOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadCatalogue(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  const fs::path file = engine::Paths::Resource("Level/level_data");
  for (auto _ : state) {
    // The file is opened and read again in each iteration, so the time covers both reading and
    // parsing, although the system may serve the later reads from its cache.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    LevelList list = ParseLevelList(text.str());
    // Guards against reporting the time of a parse that failed or stopped early.
    if (list.PuzzleLevelList.size() != 1000) state.SkipWithError("catalogue did not load");
    benchmark::DoNotOptimize(list);
  }
  spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_CoinUpdate(benchmark::State& state) {
  // The store is opened before the player module is created and stays open until the updates are
  // done.
  engine::Preferences::Open(ScratchDir() / "prefs.sqlite");
  const auto events = MakeSingleton<EventManager>();
  const auto owned = MakeSingleton<PlayerDataModule>();
  PlayerDataModule& module = *owned;
  // Alternating +1 and -1 makes every call a real change while the net change stays at 0 or 1,
  // however many iterations the library chooses.
  int sign = 1;
  for (auto _ : state) {
    module.UpdateMoney(sign, true);
    sign = -sign;
  }
  engine::Preferences::Close();
}
BENCHMARK(BM_CoinUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
