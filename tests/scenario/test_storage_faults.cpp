// A data folder that cannot be written and a disk that fills up while playing: the player is
// told plainly, and nothing saved before is lost.
#include "support/FileFaults.h"
#include "test_play_harness.h"

namespace zqplay {
namespace {

class StorageFaults : public PlayTest {
 protected:
  // SQLite's own verdict on the preference file.
  std::string IntegrityOfPrefs() {
    sqlite3* db = OpenPrefs();
    sqlite3_stmt* st = nullptr;
    std::string verdict = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return verdict;
  }
};

TEST_F(StorageFaults, ThePlayerIsToldAndNothingSavedIsLost) {
  struct Case {
    const char* name;
    bool readOnlyFolder;
  };
  for (const Case c : {Case{"read-only data folder", true}, Case{"full disk", false}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard(300);
    const GameRun before = Play("storage_before.zqs");
    ASSERT_EQ(before.exitCode, 0) << before.output;
    const std::string record = Record();
    const int coins = Coins();
    ASSERT_NE(record.find("\"FIG\""), std::string::npos);

    // The stored progress is what the player sees, the toast says why nothing new is kept, and
    // play goes on (scripts/storage_*.zqs).
    zqtest::DeviceFaults faults;
    GameRun during;
    if (c.readOnlyFolder) {
      zqtest::ModeFault readOnly(DataDir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
      faults.permissionsBind = true;
      during = Play("storage_read_only.zqs", {{"COINS", std::to_string(coins)}}, 7, faults);
    } else {
      // No file may grow past the store's size: its journal fills after a few commits.
      faults.maxFileSize = fs::file_size(PrefsFile());
      during = Play("storage_full_disk.zqs", {}, 7, faults);
    }
    EXPECT_EQ(during.exitCode, 0) << during.output;

    EXPECT_EQ(IntegrityOfPrefs(), "ok");
    EXPECT_GE(Coins(), coins - 100);  // a hint letter may have been paid for before the disk filled
    if (c.readOnlyFolder) {
      EXPECT_EQ(Record(), record);
      EXPECT_EQ(Coins(), coins);
    } else {
      EXPECT_NE(Record().find("\"FIG\""), std::string::npos);
    }
    // With room again, the game resumes from what was saved.
    const GameRun after = Play("storage_after.zqs");
    EXPECT_EQ(after.exitCode, 0) << after.output;
  }
}

}  // namespace
}  // namespace zqplay
