/*
 * Checks a key-value store kept in an SQLite file, in ordinary use and when the process is killed,
 * the file is damaged, the folder is read-only or the disk is full. One store is open at a time,
 * reached through free functions. Values the file refuses are held in memory, SavingFails reports
 * it, and Pump or RetryWrites tries to land them later. Many tests therefore compare what the
 * store answers with what StoredCoins reads from the file over a connection of its own. The store
 * is closed before a test damages its file, forks, or changes access rights.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <limits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
namespace prefs = engine::Preferences;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zq_prefs_XXXXXX").string();
    // mkdtemp writes the real name over the X characters, so it needs a writable buffer, and
    // pattern holds the directory's path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "prefs.sqlite";
    ASSERT_TRUE(prefs::Open(file));
  }
  void TearDown() override {
    // The store is closed first, so its files are not deleted while still open.
    prefs::Close();
    fs::remove_all(dir);
  }
  fs::path dir, file;
};

TEST_F(PreferencesTest, EachKindRoundTripsExactly) {
  prefs::SetInt("int", INT_MIN);
  prefs::SetInt("max", INT_MAX);
  prefs::SetFloat("float", 0.1f);
  prefs::SetString("text", "zada 字\n");
  // The length is given because a plain literal would end at the zero byte and store just "a".
  prefs::SetString("nul", std::string("a\0b", 3));
  EXPECT_EQ(prefs::GetInt("int", 5), INT_MIN);
  EXPECT_EQ(prefs::GetInt("max", 5), INT_MAX);
  // An exact comparison: the very same float must come back, not one that is merely close.
  EXPECT_EQ(prefs::GetFloat("float", 5.0f), 0.1f);
  EXPECT_EQ(prefs::GetString("text", "x"), "zada 字\n");
  EXPECT_EQ(prefs::GetString("nul"), std::string("a\0b", 3));
  prefs::SetString("empty", "");
  EXPECT_TRUE(prefs::HasKey("empty"));
  // A stored empty string counts as a value, so the default is not used.
  EXPECT_EQ(prefs::GetString("empty", "def"), "");
}

TEST_F(PreferencesTest, MissingKeysAndOtherKindsGiveTheDefault) {
  EXPECT_FALSE(prefs::HasKey("nothing"));
  EXPECT_EQ(prefs::GetInt("nothing", 7), 7);
  EXPECT_EQ(prefs::GetFloat("nothing", 1.5f), 1.5f);
  EXPECT_EQ(prefs::GetString("nothing", "d"), "d");
  EXPECT_EQ(prefs::GetInt("nothing"), 0);
  EXPECT_EQ(prefs::GetString("nothing"), "");

  prefs::SetString("k", "12");
  // The text "12" is not converted to a number: a value of another kind is treated as missing.
  EXPECT_EQ(prefs::GetInt("k", -1), -1);
  EXPECT_EQ(prefs::GetFloat("k", -1.0f), -1.0f);
  prefs::SetInt("k", 12);  // a write replaces the kind too
  EXPECT_EQ(prefs::GetInt("k", -1), 12);
  EXPECT_EQ(prefs::GetString("k", "none"), "none");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
  prefs::SetInt("a", 1);
  prefs::SetInt("b", 2);
  prefs::DeleteKey("a");
  EXPECT_FALSE(prefs::HasKey("a"));
  EXPECT_TRUE(prefs::HasKey("b"));
  prefs::DeleteKey("a");  // absent: no-op
  prefs::DeleteAll();
  EXPECT_FALSE(prefs::HasKey("b"));
}

TEST_F(PreferencesTest, KeysAreDataNotSql) {
  // Pasted into a statement as text, this key would end the string and drop the table, and the
  // reads below would find nothing.
  const std::string key = "x'); DROP TABLE prefs; --";
  prefs::SetString(key, "v");
  prefs::SetInt("other", 1);
  EXPECT_EQ(prefs::GetString(key), "v");
  EXPECT_EQ(prefs::GetInt("other"), 1);
}

TEST_F(PreferencesTest, ValuesSurviveCloseAndReopen) {
  prefs::SetInt("CurrentLevel", 42);
  prefs::SetFloat("f", -2.25f);
  prefs::SetString("s", "kept");
  prefs::Close();
  ASSERT_TRUE(prefs::Open(file));
  EXPECT_EQ(prefs::GetInt("CurrentLevel"), 42);
  EXPECT_EQ(prefs::GetFloat("f"), -2.25f);
  EXPECT_EQ(prefs::GetString("s"), "kept");
}

TEST_F(PreferencesTest, StoreIsInWalMode) {
  prefs::SetInt("a", 1);
  sqlite3* db = nullptr;
  // WAL mode is recorded in the database file itself, so a separate read-only connection can see
  // it.
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(PreferencesTest, AKilledProcessLosesNothingItWrote) {
  // An SQLite connection must not be carried across a fork, so the parent closes its own and the
  // child opens a new one.
  prefs::Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    prefs::Open(file);
    for (int i = 0; i < 50; ++i) prefs::SetInt("n" + std::to_string(i), i);
    prefs::SetString("last", "written");
    raise(SIGKILL);  // no close, no flush, no destructors
    // Reached only if the signal did not end the child; it keeps the child from going on to run
    // the remaining tests.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child died by a signal and did not leave through _exit, which would make
  // this a different test.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(prefs::Open(file));
  EXPECT_EQ(prefs::GetString("last"), "written");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(prefs::GetInt("n" + std::to_string(i), -1), i);
}

TEST_F(PreferencesTest, OpensTheDataFolderFileOnFirstUse) {
  prefs::Close();
  engine::Paths::SetDataDir(dir / "data");
  // No Open comes before this write, so it has to open the store itself, creating the data folder
  // on the way.
  prefs::SetInt("lazy", 3);
  EXPECT_EQ(prefs::CurrentPath(), dir / "data" / "prefs.sqlite");
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
  EXPECT_EQ(prefs::GetInt("lazy"), 3);
}

TEST_F(PreferencesTest, UnusableFolderKeepsTheSessionGoingInMemory) {
  prefs::Close();
  EXPECT_FALSE(prefs::Open(dir / "missing" / "deeper" / "prefs.sqlite"));
  EXPECT_TRUE(prefs::CurrentPath().empty());
  EXPECT_EQ(prefs::GetInt("PlayerCoin", 200), 200);
  prefs::SetInt("PlayerCoin", 150);
  EXPECT_EQ(prefs::GetInt("PlayerCoin", 200), 150);
  // An Open with an explicit path does not create missing folders; it fails, and the session runs
  // without a file.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Values written by another program (or an older build) are read at their stored width and
// clamped into range, never cut to their low bits or converted out of range.
TEST_F(PreferencesTest, StoredValuesOutsideTheirTypeAreClampedNotTruncated) {
  prefs::SetInt("setup", 0);  // creates the table
  prefs::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Kind 0 marks a whole number and kind 1 a floating one. 4294967596 is 2^32 + 300, so cutting it
  // to 32 bits would pass as a believable 300 where INT_MAX is expected.
  const char* rows =
      "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES"
      "('coin64', 0, 4294967596),"      // low 32 bits: 300
      "('big', 0, 9223372036854775807),"
      "('small', 0, -9223372036854775808),"
      "('justover', 0, 2147483648),"
      "('justunder', 0, -2147483649),"
      "('huge', 1, 1e300),"
      "('tiny', 1, -1e300);";
  ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(prefs::Open(file));
  struct IntCase {
    const char* key;
    int expected;
  };
  for (const IntCase& c : {IntCase{"coin64", INT_MAX}, IntCase{"big", INT_MAX}, IntCase{"small", INT_MIN},
                           IntCase{"justover", INT_MAX}, IntCase{"justunder", INT_MIN}}) {
    EXPECT_EQ(prefs::GetInt(c.key, 7), c.expected) << c.key;
  }
  // 1e300 is far beyond the largest float, about 3.4e38; it must become that largest value and not
  // infinity.
  EXPECT_EQ(prefs::GetFloat("huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(prefs::GetFloat("tiny"), -std::numeric_limits<float>::max());
}

// What another program sees in the file: the stored coins, or none.
std::optional<int64_t> StoredCoins(const fs::path& file) {
  sqlite3* db = nullptr;
  std::optional<int64_t> coins;
  // A read-only folder has no room for SQLite's shared-memory file: read the file as it is.
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    // The immutable form makes SQLite skip locks and the write-ahead log, so that second try sees
    // just what is in the main file.
    const std::string uri = "file:" + file.string() + query;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'PlayerCoin'", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      coins = sqlite3_column_int64(stmt, 0);
    }
    // Both calls run whether or not the query worked: a failed open can still leave a handle to
    // close, and both accept null.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    db = nullptr;
    // The first form that finds a value wins. If neither does, the result stays empty, which is
    // not the same as zero coins.
    if (coins) break;
  }
  return coins;
}

bool HasLineWith(const LogCapture& log, const std::string& text) {
  return std::any_of(log.Lines().begin(), log.Lines().end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Each open keeps a backup; a damaged file is set aside and the newest sound backup comes back.
TEST_F(PreferencesTest, ADamagedStoreIsRestoredFromTheNewestSoundBackup) {
  const auto overwrite = [](const fs::path& path, std::streamoff at, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing content, so only the given bytes
    // change and the file keeps its length.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool newestBackupDamaged;
  };
  const Case cases[] = {
      {"random bytes", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(8192, '\x5a'); }, false},
      {"emptied", [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc); }, false},
      {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }, false},
      {"a page header overwritten", [&](const fs::path& p) { overwrite(p, 4096, std::string(8, '\xff')); }, false},
      {"and the newest backup too", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "junk"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs::Close();
    // Starts each case in an empty directory, so a backup left by the case before cannot be the
    // one restored.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    ASSERT_TRUE(prefs::Open(file));
    prefs::SetInt("PlayerCoin", 300);
    // About 8000 bytes of filler make the file reach well past offset 4096, where one of the cases
    // writes its damage.
    for (int i = 0; i < 40; ++i) prefs::SetString("filler" + std::to_string(i), std::string(200, 'f'));
    prefs::Close();
    ASSERT_TRUE(prefs::Open(file));  // backup .1: 300 coins
    prefs::SetInt("PlayerCoin", 310);
    prefs::Close();
    // A backup holds what was stored when the store was opened, so this open saves 310 as the
    // newest and moves 300 back to second place.
    ASSERT_TRUE(prefs::Open(file));  // .1: 310, .2: 300
    prefs::Close();
    ASSERT_TRUE(fs::exists(dir / "prefs.sqlite.2"));
    c.damage(file);
    // With the newest backup spoilt as well, the restore has to pass over it and take the older
    // one, which is why 300 is expected.
    if (c.newestBackupDamaged) c.damage(dir / "prefs.sqlite.1");

    // Created after the preparations, so the lines it holds come from opening the damaged file.
    LogCapture log;
    EXPECT_TRUE(prefs::Open(file));
    EXPECT_EQ(prefs::GetInt("PlayerCoin"), c.newestBackupDamaged ? 300 : 310);
    EXPECT_EQ(prefs::GetString("filler39"), std::string(200, 'f'));
    EXPECT_TRUE(HasLineWith(log, "preferences: " + file.string() + " is damaged"));
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite.damaged"));  // kept, never deleted
    prefs::SetInt("PlayerCoin", 320);
    EXPECT_FALSE(prefs::SavingFails());
    prefs::Close();
    // The restored store must save to the file again and not just answer from memory.
    EXPECT_EQ(StoredCoins(file), 320);
  }
}

// With no backup at all the damaged file is still kept, and the store starts afresh beside it.
TEST_F(PreferencesTest, ADamagedStoreWithoutBackupIsKeptAside) {
  prefs::Close();
  std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a');
  LogCapture log;
  EXPECT_TRUE(prefs::Open(file));
  EXPECT_EQ(prefs::GetInt("PlayerCoin", 200), 200);
  EXPECT_TRUE(HasLineWith(log, "no sound backup"));
  std::ifstream aside(dir / "prefs.sqlite.damaged", std::ios::binary);
  // The file set aside is the damaged one byte for byte; nothing tried to repair it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), std::string(8192, '\x5a'));
}

// A folder that cannot be written: the stored values are read, new ones wait in memory (and the
// file keeps what it had) until writing works again, then they all land.
TEST_F(PreferencesTest, AReadOnlyFolderKeepsStoredValuesAndSavesThemLater) {
  prefs::SetInt("PlayerCoin", 300);
  prefs::SetString("CurrentThemeId", "bg_3");
  prefs::Close();
  {
    zqtest::ModeFault readOnly(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    prefs::Open(file);
    EXPECT_EQ(prefs::GetInt("PlayerCoin", 200), 300);
    EXPECT_EQ(prefs::GetString("CurrentThemeId", "bg_1"), "bg_3");
    EXPECT_TRUE(prefs::SavingFails());  // known before anything is lost
    prefs::SetInt("PlayerCoin", 350);
    prefs::SetInt("CurrentLevel", 12);
    EXPECT_TRUE(prefs::SavingFails());
    EXPECT_EQ(prefs::GetInt("PlayerCoin", 200), 350);
    // Runs long enough for several retries to fall due; none may succeed or clear the warning
    // while the folder refuses writes.
    for (int frame = 0; frame < 3 * prefs::RetryFrames; ++frame) prefs::Pump();
    EXPECT_FALSE(prefs::RetryWrites());
    EXPECT_TRUE(prefs::SavingFails());
    // The store already answers 350 from memory, while the file still holds the last value that
    // was saved.
    EXPECT_EQ(StoredCoins(file), 300);
  }
  // The folder is writable again, and RetryWrites is not called here: pumping through one retry
  // interval must be enough to save what waits.
  for (int frame = 0; frame < prefs::RetryFrames; ++frame) prefs::Pump();
  EXPECT_FALSE(prefs::SavingFails());
  EXPECT_EQ(StoredCoins(file), 350);
  prefs::Close();
  ASSERT_TRUE(prefs::Open(file));
  EXPECT_EQ(prefs::GetInt("CurrentLevel"), 12);
  EXPECT_EQ(prefs::GetString("CurrentThemeId"), "bg_3");
}

// A full disk refuses the writes of a running session: they wait in memory, the file keeps
// every value written before, and the waiting ones land once there is room.
TEST_F(PreferencesTest, AFullDiskKeepsWritesInMemoryAndSavesThemWhenThereIsRoom) {
  prefs::SetInt("PlayerCoin", 300);
  {
    // The limit is one byte above the file's present size, which leaves next to no room to grow.
    zqtest::FullDisk full(fs::file_size(file) + 1);
    // Writes until the first refusal. The cap of 200 strings, 800,000 bytes in all, keeps the loop
    // from running on if no refusal comes.
    for (int i = 0; i < 200 && !prefs::SavingFails(); ++i) prefs::SetString("s" + std::to_string(i), std::string(4000, 'x'));
    // The checks after this mean nothing unless a write has really been refused.
    ASSERT_TRUE(prefs::SavingFails());
    prefs::SetInt("PlayerCoin", 420);
    EXPECT_EQ(prefs::GetInt("PlayerCoin"), 420);
    EXPECT_FALSE(prefs::RetryWrites());
    EXPECT_EQ(StoredCoins(file), 300);
  }
  EXPECT_TRUE(prefs::RetryWrites());
  EXPECT_FALSE(prefs::SavingFails());
  prefs::Close();
  EXPECT_EQ(StoredCoins(file), 420);
  ASSERT_TRUE(prefs::Open(file));
  // The first string of the loop must be there whether it reached the file directly or waited in
  // memory.
  EXPECT_EQ(prefs::GetString("s0"), std::string(4000, 'x'));
}

// A store that exists but cannot be read at all (and has no backup) holds values this session
// does not know: nothing is written over them, not even once it could be.
TEST_F(PreferencesTest, AnUnreadableStoreIsNeverOverwrittenWithDefaults) {
  prefs::SetInt("PlayerCoin", 300);
  prefs::Close();
  {
    zqtest::ModeFault unreadable(file, fs::perms::none);
    prefs::Open(file);
    // The stored 300 cannot be seen, so the default is all the store can answer with.
    EXPECT_EQ(prefs::GetInt("PlayerCoin", 200), 200);
    prefs::SetInt("PlayerCoin", 210);
    EXPECT_TRUE(prefs::SavingFails());
  }
  // The file's access rights are back, yet the retry must still refuse: saving now would put 210,
  // worked out from a default, over the real 300.
  EXPECT_FALSE(prefs::RetryWrites());
  prefs::Close();
  EXPECT_EQ(StoredCoins(file), 300);
}

TEST_F(PreferencesTest, ATransactionCommitsAllItsKeysOrNone) {
  prefs::SetInt("coins", 200);
  {
    prefs::Transaction change;
    prefs::SetInt("coins", 230);
    prefs::SetString("record", "");
    EXPECT_EQ(prefs::GetInt("coins"), 230);  // read back inside, before the commit
  }  // never committed
  // Leaving the block without Commit puts back the old value and removes the key that was added.
  EXPECT_EQ(prefs::GetInt("coins"), 200);
  EXPECT_FALSE(prefs::HasKey("record"));

  {
    prefs::Transaction change;
    prefs::SetInt("coins", 230);
    // Deleting an absent key inside a transaction changes nothing and must not stop the rest from
    // being committed.
    prefs::DeleteKey("none");
    prefs::SetString("record", "");
    change.Commit();
  }
  prefs::Close();
  ASSERT_TRUE(prefs::Open(file));
  EXPECT_EQ(prefs::GetInt("coins"), 230);
  EXPECT_TRUE(prefs::HasKey("record"));
}

TEST_F(PreferencesTest, AnInnerTransactionJoinsTheOuterOne) {
  {
    prefs::Transaction outer;
    prefs::SetInt("a", 1);
    {
      prefs::Transaction inner;
      prefs::SetInt("b", 2);
      inner.Commit();
    }
    {
      // Dropped without a commit, this one undoes its own key c and leaves a and b as the outer
      // transaction has them.
      prefs::Transaction undone;
      prefs::SetInt("c", 3);
    }
    EXPECT_EQ(prefs::GetInt("b"), 2);
    EXPECT_FALSE(prefs::HasKey("c"));
  }  // the outer one is undone, and the inner commit with it
  // An inner Commit only hands its changes to the outer transaction; they become lasting when the
  // outermost one commits.
  EXPECT_FALSE(prefs::HasKey("a"));
  EXPECT_FALSE(prefs::HasKey("b"));
}

TEST_F(PreferencesTest, AKillInsideATransactionLeavesNoneOfIt) {
  prefs::SetInt("level", 4);
  prefs::Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    prefs::Open(file);
    prefs::Transaction change;
    prefs::SetInt("level", 5);
    for (int i = 0; i < 50; ++i) prefs::SetInt("n" + std::to_string(i), i);
    // The kill comes after all the writes but before a commit, and the transaction's destructor
    // never runs, so the undoing has to happen when the file is next opened.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(prefs::Open(file));
  EXPECT_EQ(prefs::GetInt("level"), 4);
  // The first and last of the fifty keys stand for the whole run.
  EXPECT_FALSE(prefs::HasKey("n0"));
  EXPECT_FALSE(prefs::HasKey("n49"));
}

// A commit the file refuses waits in memory whole, and a retry while a transaction is open
// writes none of it: the file holds all of a transaction or nothing of it.
TEST_F(PreferencesTest, ARefusedCommitWaitsWholeAndRetriesNeverWriteHalfATransaction) {
  prefs::SetInt("PlayerCoin", 300);
  {
    prefs::Transaction change;
    prefs::SetInt("PlayerCoin", 330);
    for (int frame = 0; frame < 3 * prefs::RetryFrames; ++frame) prefs::Pump();
    prefs::RetryWrites();
    // Neither the timed retries nor the direct call may let the uncommitted 330 reach the file,
    // where another connection would see it.
    EXPECT_EQ(StoredCoins(file), 300);
    prefs::SetInt("CurrentLevel", 2);
    change.Commit();
  }
  EXPECT_EQ(StoredCoins(file), 330);
  {
    zqtest::FullDisk full(fs::file_size(file) + 1);
    prefs::Transaction change;
    prefs::SetInt("PlayerCoin", 360);
    // 200 strings of 4000 bytes are far more than the limit leaves room for, so the commit as a
    // whole is refused.
    for (int i = 0; i < 200; ++i) prefs::SetString("s" + std::to_string(i), std::string(4000, 'x'));
    prefs::SetInt("CurrentLevel", 3);
    change.Commit();
    EXPECT_TRUE(prefs::SavingFails());
    EXPECT_EQ(prefs::GetInt("PlayerCoin"), 360);
    // The store goes on with 360 from memory, while the file still holds the previous transaction
    // and no part of this one.
    EXPECT_EQ(StoredCoins(file), 330);
  }
  EXPECT_TRUE(prefs::RetryWrites());
  prefs::Close();
  ASSERT_TRUE(prefs::Open(file));
  EXPECT_EQ(prefs::GetInt("PlayerCoin"), 360);
  EXPECT_EQ(prefs::GetInt("CurrentLevel"), 3);
  // The coins were the first key written, and this string and the level were the last, so the
  // transaction landed from end to end.
  EXPECT_EQ(prefs::GetString("s199"), std::string(4000, 'x'));
}

}  // namespace
