#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <limits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Paths.h"
#include "engine/Preferences.h"

namespace fs = std::filesystem;
namespace prefs = engine::Preferences;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zq_prefs_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "prefs.sqlite";
    ASSERT_TRUE(prefs::Open(file));
  }
  void TearDown() override {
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
  prefs::SetString("nul", std::string("a\0b", 3));
  EXPECT_EQ(prefs::GetInt("int", 5), INT_MIN);
  EXPECT_EQ(prefs::GetInt("max", 5), INT_MAX);
  EXPECT_EQ(prefs::GetFloat("float", 5.0f), 0.1f);
  EXPECT_EQ(prefs::GetString("text", "x"), "zada 字\n");
  EXPECT_EQ(prefs::GetString("nul"), std::string("a\0b", 3));
  prefs::SetString("empty", "");
  EXPECT_TRUE(prefs::HasKey("empty"));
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
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(PreferencesTest, AKilledProcessLosesNothingItWrote) {
  prefs::Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    prefs::Open(file);
    for (int i = 0; i < 50; ++i) prefs::SetInt("n" + std::to_string(i), i);
    prefs::SetString("last", "written");
    raise(SIGKILL);  // no close, no flush, no destructors
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(prefs::Open(file));
  EXPECT_EQ(prefs::GetString("last"), "written");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(prefs::GetInt("n" + std::to_string(i), -1), i);
}

TEST_F(PreferencesTest, OpensTheDataFolderFileOnFirstUse) {
  prefs::Close();
  engine::Paths::SetDataDir(dir / "data");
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
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Values written by another program (or an older build) are read at their stored width and
// clamped into range, never cut to their low bits or converted out of range.
TEST_F(PreferencesTest, StoredValuesOutsideTheirTypeAreClampedNotTruncated) {
  prefs::SetInt("setup", 0);  // creates the table
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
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
  struct IntCase {
    const char* key;
    int expected;
  };
  for (const IntCase& c : {IntCase{"coin64", INT_MAX}, IntCase{"big", INT_MAX}, IntCase{"small", INT_MIN},
                           IntCase{"justover", INT_MAX}, IntCase{"justunder", INT_MIN}}) {
    EXPECT_EQ(prefs::GetInt(c.key, 7), c.expected) << c.key;
  }
  EXPECT_EQ(prefs::GetFloat("huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(prefs::GetFloat("tiny"), -std::numeric_limits<float>::max());
}

}  // namespace
