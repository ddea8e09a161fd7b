// The content database: extraction by content version, one connection per file, the extra-word
// test and the definitions query.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Object.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "storage/DictExtra.h"
#include "storage/GameDefine.h"
#include "storage/SqliteDatabase.h"
#include "storage/SqliteManager.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
namespace prefs = engine::Preferences;

namespace {

// Binary mode keeps the bytes unchanged for whole-file comparisons. A file that cannot be opened
// gives an empty string, so a missing copy compares unequal to any real database.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks for the text anywhere inside a line, so the tests need not repeat a whole message. It
// takes begin and end from separate Lines() calls, which must therefore refer to the same
// container.
bool HasLineWith(const LogCapture& log, const std::string& text) {
  return std::any_of(log.Lines().begin(), log.Lines().end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Replaces a file that already exists and creates missing folders. The temporary stream closes at
// the end of the statement, so the bytes are written out before the caller's next step.
void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A small database of the game's schema.
void MakeDictionary(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& rows) {
  fs::create_directories(path.parent_path());
  // An older file would already contain the table, and CREATE TABLE would then fail.
  fs::remove(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE dict_extra (word TEXT NOT NULL, definition TEXT NOT NULL)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO dict_extra VALUES (?, ?)", -1, &insert, nullptr), SQLITE_OK);
  for (const auto& [word, definition] : rows) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on the row's
    // strings staying in place.
    sqlite3_bind_text(insert, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, definition.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    // The statement has to be reset before the next row, as SQLite refuses to bind values to one
    // that has been stepped and not reset.
    sqlite3_reset(insert);
  }
  // The statement is finalized before the connection closes, because sqlite3_close refuses to
  // close while a statement remains.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

// Points the data and resource folders into a temporary directory, so the installed and packaged
// copies of config.db can be made, damaged or left out per test. No database exists until a test
// makes one, and the preferences start empty, which stands for content never extracted.
class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zq_sqlite_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The folders are shared by the whole process, so the old values are kept and TearDown puts
    // them back for other tests.
    oldResources = engine::Paths::ResourceDir();
    oldData = engine::Paths::DataDir();
    engine::Paths::SetDataDir(dir / "data");
    engine::Paths::SetResourceDir(dir / "resources");
    ASSERT_TRUE(prefs::Open(dir / "prefs.sqlite"));
  }
  void TearDown() override {
    // The manager goes first, while the preferences and database files it may use still exist.
    if (manager) engine::World::DestroyImmediate(manager->gameObject());
    prefs::Close();
    engine::Paths::SetResourceDir(oldResources);
    engine::Paths::SetDataDir(oldData);
    fs::remove_all(dir);
  }

  fs::path Installed() const { return dir / "data" / "config.db"; }
  fs::path Packaged() const { return dir / "resources" / "db" / "config.db"; }

  SqliteManager* MakeManager() {
    auto* object = engine::GameObject::Create("SqliteManager", engine::World::PersistentRoot());
    // Remembering the manager lets TearDown destroy it. A test that destroys it earlier must set
    // the pointer back to null, or it would be destroyed twice.
    manager = object->AddComponent<SqliteManager>();
    return manager;
  }

  // The shipped dictionary as the installed copy.
  void InstallShippedDictionary() {
    std::string error;
    // Uses the real shipped file, so the tests that call this depend on the words in it, unlike
    // those that build a small dictionary.
    ASSERT_TRUE(SqliteManager::CopyDatabaseFile(fs::path(ZQ_RESOURCE_DIR) / "db" / "config.db", Installed(), &error))
        << error;
  }

  fs::path dir, oldResources, oldData;
  // Null while no manager is alive. Some tests use a SqliteDatabase directly and leave it so.
  SqliteManager* manager = nullptr;
};

// Case does not matter and inflected forms such as abaci count, but a near miss such as ABACUSS
// does not. The percent sign and underscore are ordinary characters: as LIKE wildcards, ABAC_S
// would match ABACUS.
TEST_F(SqliteTest, PlainAndInflectedWordsComeFromTheData) {
  InstallShippedDictionary();
  SqliteDatabase db("config.db");
  ASSERT_TRUE(db.IsOpen());
  const std::pair<const char*, bool> cases[] = {
      {"ABACUS", true}, {"abaci", true},   {"AARDVARK", true}, {"AARDVARKS", true}, {"Aback", true},
      {"AD", true},     {"XQZV", false},   {"ABACUSS", false}, {"ABA CUS", false},  {"ABACUS%", false},
      {"%", false},     {"ABAC_S", false},
  };
  for (const auto& [word, valid] : cases) EXPECT_EQ(DictExtra::IsExtraWord(&db, word), valid) << word;
}

// Length is counted in letters, not bytes: É takes two bytes in UTF-8 and is still refused. The
// statement count proves that the refusal comes before any query, and AT, the shortest accepted
// length, costs exactly one.
TEST_F(SqliteTest, OneLetterWordsAreRefusedWithoutAQuery) {
  InstallShippedDictionary();
  SqliteDatabase db("config.db");
  const long before = db.StatementCount();
  for (const char* word : {"", "A", "i", "\xC3\x89" /* É */}) EXPECT_FALSE(DictExtra::IsExtraWord(&db, word)) << word;
  EXPECT_EQ(db.StatementCount(), before);
  EXPECT_TRUE(DictExtra::IsExtraWord(&db, "AT"));
  EXPECT_EQ(db.StatementCount(), before + 1);
}

// Quotes in a word are data and never end the SQL string. O'CLOCK is found as typed, while the
// doubled quote in O''CLOCK is not reduced to one and finds nothing.
TEST_F(SqliteTest, AWordWithAQuoteIsLookedUpLiterally) {
  MakeDictionary(Installed(), {{"O'CLOCK", "(adv.) Used after a number"}, {"CAT", "(n.) A cat"}});
  SqliteDatabase db("config.db");
  ASSERT_TRUE(db.IsOpen());
  const std::pair<const char*, bool> cases[] = {
      {"o'clock", true},         {"O''CLOCK", false},      {"X' OR '1'='1", false},
      {"' OR 1=1 --", false},    {"CAT'; DROP TABLE dict_extra; --", false}, {"\"CAT\"", false},
  };
  for (const auto& [word, valid] : cases) EXPECT_EQ(DictExtra::IsExtraWord(&db, word), valid) << word;
  EXPECT_TRUE(DictExtra::IsExtraWord(&db, "cat"));  // the table is still there
}

// A word check has to answer false rather than fail, whether the file is missing, is not a
// database, the pointer is null or no manager exists.
TEST_F(SqliteTest, AMissingOrCorruptDatabaseAnswersNotAWord) {
  {
    SqliteDatabase db("config.db");  // no file
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.ExcuteSql("SELECT * FROM dict_extra"));
    EXPECT_FALSE(DictExtra::IsExtraWord(&db, "CAT"));
    EXPECT_TRUE(DictExtra::GetDefinitions(&db, {"CAT"}).empty());
    EXPECT_FALSE(fs::exists(Installed()));  // read-only: never created
  }
  // 4096 letters x lack the header that starts every SQLite file, so the connection has to count
  // as not open even though a file is there.
  WriteFile(Installed(), std::string(4096, 'x'));
  {
    SqliteDatabase db("config.db");
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(DictExtra::IsExtraWord(&db, "CAT"));
  }
  EXPECT_FALSE(DictExtra::IsExtraWord(nullptr, "CAT"));
  // This overload takes no database and has to find one through the manager, so without a manager
  // the answer is false.
  EXPECT_FALSE(DictExtra::IsExtraWord("CAT"));  // no manager in this test
}

// A failed opening is not final: the same object tries again at its next use. That matters when a
// word is checked before the first extraction has finished.
TEST_F(SqliteTest, ADatabaseThatAppearsLaterIsOpenedOnUse) {
  SqliteDatabase db("config.db");
  EXPECT_FALSE(DictExtra::IsExtraWord(&db, "CAT"));
  MakeDictionary(Installed(), {{"CAT", "(n.) A cat"}});
  EXPECT_TRUE(DictExtra::IsExtraWord(&db, "CAT"));
  EXPECT_TRUE(db.IsOpen());
}

TEST_F(SqliteTest, AFailedStatementGivesNoResult) {
  MakeDictionary(Installed(), {{"CAT", "(n.) A cat"}});
  SqliteDatabase db("config.db");
  // A statement that fails gives an empty optional, which differs from a successful query that
  // finds no rows.
  EXPECT_FALSE(db.ExcuteSql("SELECT * FROM no_such_table"));
  EXPECT_FALSE(db.ExcuteSql("DELETE FROM dict_extra"));  // opened read-only
  // The row is still there after the refused DELETE, and the connection still works after two
  // failures.
  const auto rows = db.ExcuteSql("SELECT * FROM dict_extra WHERE word = ?", {"CAT"});
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->Text(0, "definition"), "(n.) A cat");
}

// Five words are asked for and two entries come back: unknown words are left out and the repeated
// ABACUS appears once. The words are gathered in a set, so the test does not depend on the order
// of the result.
TEST_F(SqliteTest, DefinitionsOfAListOfWords) {
  InstallShippedDictionary();
  SqliteDatabase db("config.db");
  const auto found = DictExtra::GetDefinitions(&db, {"ABACUS", "NOTAWORDATALL", "ABACK", "ABACUS", "O'X"});
  ASSERT_EQ(found.size(), 2u);
  std::set<std::string> words;
  for (const auto& entry : found) {
    words.insert(entry.word);
    EXPECT_FALSE(entry.definition.empty());
  }
  EXPECT_EQ(words, (std::set<std::string>{"ABACUS", "ABACK"}));
  for (const auto& entry : found) {
    if (entry.word == "ABACK") EXPECT_NE(entry.definition.find("###"), std::string::npos);
  }
  // An empty list returns at once without running a statement.
  const long before = db.StatementCount();
  EXPECT_TRUE(DictExtra::GetDefinitions(&db, {}).empty());
  EXPECT_EQ(db.StatementCount(), before);

  // The 1201 words exceed the 999 bound parameters that some SQLite builds allow in one statement.
  // The only real word stands last, so a list cut short would find nothing.
  std::vector<std::string> many(1200, "ZZZZ");
  for (size_t i = 0; i < many.size(); ++i) many[i] += std::to_string(i);
  many.push_back("ABACUS");
  EXPECT_EQ(DictExtra::GetDefinitions(&db, many).size(), 1u);
}

// Asking twice returns the same pointer and leaves one entry in the dictionary, so callers share a
// connection. The lookup without a database argument also works now that a manager exists.
TEST_F(SqliteTest, OneConnectionPerFile) {
  MakeDictionary(Installed(), {{"CAT", "(n.) A cat"}});
  SqliteManager* m = MakeManager();
  EXPECT_EQ(SqliteManager::Instance, m);
  SqliteDatabase* first = m->GetDatabase(DatabaseType::config);
  EXPECT_EQ(m->GetDatabase(DatabaseType::config), first);
  EXPECT_EQ(first->DBName(), "config.db");
  EXPECT_EQ(m->SqliteDatabaseDic.size(), 1u);
  EXPECT_TRUE(DictExtra::IsExtraWord("cat"));
  EXPECT_EQ(SqliteDatabase::DefaultPathForDb("config.db"), "URI=file:" + (dir / "data").string() + "/config.db");
}

// Extraction runs when the stored number is missing or lower than ContentVersion, or when the file
// is gone whatever the number says. A current or newer copy is left alone, and the call still
// returns true because nothing had to be done.
TEST_F(SqliteTest, ExtractionFollowsTheContentVersion) {
  struct Case {
    const char* name;
    std::optional<int> version;  // none: never extracted
    bool installedBefore;
    bool replaced;
  };
  const Case cases[] = {
      {"first start", std::nullopt, false, true},
      {"older copy", SqliteManager::ContentVersion - 1, true, true},
      {"current copy", SqliteManager::ContentVersion, true, false},
      {"newer copy", SqliteManager::ContentVersion + 1, true, false},
      {"current version but the file is gone", SqliteManager::ContentVersion, false, true},
  };
  MakeDictionary(Packaged(), {{"NEW", "(adj.) Shipped now"}});
  const std::string packaged = ReadFile(Packaged());
  // The old copy has different content, so comparing whole files shows which of the two is
  // installed.
  MakeDictionary(dir / "old.db", {{"OLD", "(adj.) Shipped before"}});
  const std::string old = ReadFile(dir / "old.db");
  for (const Case& c : cases) {
    fs::remove(Installed());
    if (c.installedBefore) WriteFile(Installed(), old);
    if (c.version) prefs::SetInt(GameDefine::ExtralFileSqlLevel, *c.version);
    else prefs::DeleteKey(GameDefine::ExtralFileSqlLevel);

    SqliteManager* m = MakeManager();
    EXPECT_TRUE(m->ExtractFileNow()) << c.name;
    EXPECT_EQ(ReadFile(Installed()) == packaged, c.replaced) << c.name;
    if (!c.replaced) EXPECT_EQ(ReadFile(Installed()), old) << c.name;
    // The stored number never goes down: an older or missing one becomes ContentVersion, while
    // ContentVersion + 1 stays as it is.
    EXPECT_EQ(prefs::GetInt(GameDefine::ExtralFileSqlLevel), std::max(SqliteManager::ContentVersion, c.version.value_or(0))) << c.name;
    // No temporary file may remain next to the database once the call is over.
    EXPECT_FALSE(fs::exists(dir / "data" / "config.db.tmp")) << c.name;
    // Each case gets its own manager. The pointer is cleared afterwards so that TearDown does not
    // destroy it again.
    engine::World::DestroyImmediate(m->gameObject());
    manager = nullptr;
  }
}

TEST_F(SqliteTest, AFailedExtractionKeepsTheOldCopyAndIsRetried) {
  prefs::SetInt(GameDefine::ExtralFileSqlLevel, 2);
  WriteFile(Installed(), "old copy");
  SqliteManager* m = MakeManager();
  EXPECT_FALSE(m->ExtractFileNow());  // nothing packaged
  EXPECT_EQ(ReadFile(Installed()), "old copy");
  // The number stays at 2 after the failure. Storing the new version here would mark the old copy
  // as current and stop the retry.
  EXPECT_EQ(prefs::GetInt(GameDefine::ExtralFileSqlLevel), 2);
  EXPECT_TRUE(SqliteManager::NeedsExtraction());

  WriteFile(Packaged(), "");  // an empty package replaces nothing either
  EXPECT_FALSE(m->ExtractFileNow());
  EXPECT_EQ(ReadFile(Installed()), "old copy");
  EXPECT_FALSE(fs::exists(dir / "data" / "config.db.tmp"));
}

// Whatever broke the installed copy, the start-up check finds it and the packaged copy
// replaces it, so extra words are accepted again.
TEST_F(SqliteTest, ADamagedInstalledCopyIsExtractedAgain) {
  MakeDictionary(Packaged(), {{"NEW", "(adj.) Shipped now"}});
  const std::string packaged = ReadFile(Packaged());
  // Runs SQL on a file through a connection of its own and closes it, so the change is on disk
  // before the check reads it.
  const auto sqliteFile = [](const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"empty", [&] { WriteFile(Installed(), ""); }},
      {"random bytes", [&] { WriteFile(Installed(), std::string(8192, '\x5a')); }},
      {"truncated", [&] {
         // A definition of 20000 characters spreads over several pages. Cutting the file in half
         // keeps a valid header but loses later pages, so looking at the header alone would not
         // find this damage.
         MakeDictionary(Installed(), {{"OLD", std::string(20000, 'd')}});
         fs::resize_file(Installed(), fs::file_size(Installed()) / 2);
       }},
      {"a page overwritten", [&] {
         MakeDictionary(Installed(), {{"OLD", std::string(20000, 'd')}});
         std::fstream f(Installed(), std::ios::in | std::ios::out | std::ios::binary);
         // With 4096-byte pages, offset 4098 leaves the first page intact, with the file header
         // and the schema. The six bytes fall on the second page's fields after its type byte,
         // among them the cell count, so the damage shows only when page contents are checked.
         f.seekp(4096 + 2);  // the second page's header
         f.write("\xff\xff\xff\xff\xff\xff", 6);
       }},
      {"table missing", [&] {
         MakeDictionary(Installed(), {{"OLD", "(adj.) Shipped before"}});
         // This file is a sound SQLite database and opens without error. It is unusable only
         // because dict_extra is absent, so the check has to look for the table too.
         sqliteFile(Installed(), "DROP TABLE dict_extra; CREATE TABLE other (x)");
       }},
  };
  for (const Case& c : cases) {
    fs::remove(Installed());
    c.damage();
    // The stored version is current, so only the state of the file can cause the extraction.
    prefs::SetInt(GameDefine::ExtralFileSqlLevel, SqliteManager::ContentVersion);
    // ContentFileDamage returns a description of the problem, and an empty text means that none
    // was found.
    EXPECT_FALSE(SqliteDatabase::ContentFileDamage(Installed()).empty()) << c.name;
    EXPECT_TRUE(SqliteManager::NeedsExtraction()) << c.name;

    // Capturing starts before the manager exists, so the message about the unusable copy cannot be
    // missed.
    LogCapture log;
    SqliteManager* m = MakeManager();
    EXPECT_TRUE(m->ExtractFileNow()) << c.name;
    EXPECT_EQ(ReadFile(Installed()), packaged) << c.name;
    EXPECT_TRUE(DictExtra::IsExtraWord(m->GetDatabase(DatabaseType::config), "NEW")) << c.name;
    EXPECT_TRUE(HasLineWith(log, "SqliteHelper: config.db in the data folder is unusable (")) << c.name;
    // The repaired copy passes the same check that rejected the damaged one, so the next start
    // does not extract again.
    EXPECT_FALSE(SqliteManager::NeedsExtraction()) << c.name;
    engine::World::DestroyImmediate(m->gameObject());
    manager = nullptr;
  }
}

// A damaged package cannot repair anything: the installed copy stays, and the log says what to do.
TEST_F(SqliteTest, ADamagedPackagedCopyIsReportedAndReplacesNothing) {
  MakeDictionary(Installed(), {{"OLD", "(adj.) Shipped before"}});
  const std::string installed = ReadFile(Installed());
  // A stored 2 asks for an extraction, so the call gets as far as examining the package.
  prefs::SetInt(GameDefine::ExtralFileSqlLevel, 2);
  WriteFile(Packaged(), std::string(8192, '\x5a'));
  LogCapture log;
  SqliteManager* m = MakeManager();
  EXPECT_FALSE(m->ExtractFileNow());
  // The package has to be judged before the installed file is touched, or a working dictionary
  // would be lost to a broken one.
  EXPECT_EQ(ReadFile(Installed()), installed);
  EXPECT_EQ(prefs::GetInt(GameDefine::ExtralFileSqlLevel), 2);
  EXPECT_TRUE(HasLineWith(log, "SqliteHelper: config.db not extracted: the packaged copy "));
  EXPECT_TRUE(HasLineWith(log, "reinstalling the game restores it"));
  EXPECT_TRUE(DictExtra::IsExtraWord(m->GetDatabase(DatabaseType::config), "OLD"));
}

// Callers may keep the pointer from GetDatabase across an extraction: the object stays valid and
// answers from the new file.
TEST_F(SqliteTest, AnOpenDatabaseIsReconnectedToTheNewCopy) {
  MakeDictionary(Installed(), {{"OLD", "(adj.) Shipped before"}});
  prefs::SetInt(GameDefine::ExtralFileSqlLevel, 2);
  MakeDictionary(Packaged(), {{"NEW", "(adj.) Shipped now"}});
  SqliteManager* m = MakeManager();
  SqliteDatabase* db = m->GetDatabase(DatabaseType::config);
  // This query opens the connection to the old file, so the extraction has to replace a database
  // in use.
  EXPECT_TRUE(DictExtra::IsExtraWord(db, "OLD"));
  ASSERT_TRUE(m->ExtractFileNow());
  EXPECT_TRUE(DictExtra::IsExtraWord(db, "NEW"));
  EXPECT_FALSE(DictExtra::IsExtraWord(db, "OLD"));
}

TEST_F(SqliteTest, TheStartRoutineExtractsOverFrames) {
  MakeDictionary(Packaged(), {{"NEW", "(adj.) Shipped now"}});
  MakeManager();
  engine::World::RunUpdate();  // Start: the routine begins
  // The key is missing at first, and its appearance ends the loop. The limit of 5000 frames turns
  // a routine that never finishes into a failed check instead of a hang.
  for (int frame = 0; frame < 5000 && !prefs::HasKey(GameDefine::ExtralFileSqlLevel); ++frame) {
    // Both phases are ticked in each frame, so the routine goes on whichever of the two it waits
    // for.
    engine::Routines::Tick(engine::Routines::Phase::Update);
    engine::Routines::Tick(engine::Routines::Phase::EndOfFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop stops as soon as the key exists, so the copy has to be complete before the version is
  // stored.
  EXPECT_EQ(ReadFile(Installed()), ReadFile(Packaged()));
  EXPECT_EQ(prefs::GetInt(GameDefine::ExtralFileSqlLevel), SqliteManager::ContentVersion);
}

}  // namespace
