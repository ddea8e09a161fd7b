// Checks the shipped content database: the words the game accepts as extra words and
// the definitions the dictionary panel shows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "storage/SqliteManager.h"

namespace {

const std::string kRepoDir = ZQ_TEST_DATA_DIR "/../..";
const std::string kDatabasePath = kRepoDir + "/resources/db/config.db";
const std::string kBlocklistPath = kRepoDir + "/tools/dict/blocklist.txt";

std::vector<std::string> SplitSenses(const std::string& definition) {
  std::vector<std::string> senses;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = definition.find("###", start);
    senses.push_back(definition.substr(start, end - start));
    if (end == std::string::npos) return senses;
    start = end + 3;
  }
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

const std::string kWordListDir = ZQ_TEST_DATA_DIR "/../content";

// The words of one of the lists beside this test: upper case, separated by blanks, "#" comments.
std::vector<std::string> ReadWordList(const std::string& name) {
  std::vector<std::string> words;
  std::ifstream in(kWordListDir + "/" + name);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string word;
    while (fields >> word) words.push_back(word);
  }
  return words;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsGameWord(const std::string& word) {
  return word.size() >= 2 &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

class DictionaryDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Read-only, as the game opens it: a test must never be able to alter the shipped file.
    if (sqlite3_open_v2(kDatabasePath.c_str(), &s_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(s_db);
      s_db = nullptr;
    }
  }
  static void TearDownTestSuite() {
    sqlite3_close(s_db);
    s_db = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_db, nullptr) << "cannot open " << kDatabasePath; }

  // The definition of word, looked up the way the game does: exact match, bound parameter.
  static std::optional<std::string> Lookup(const std::string& word) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(s_db, "SELECT definition FROM dict_extra WHERE word = ?", -1, &stmt,
                           nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(s_db);
      return std::nullopt;
    }
    sqlite3_bind_text(stmt, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> definition;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      ++rows;
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      definition = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    EXPECT_LE(rows, 1) << word << " appears more than once";
    return definition;
  }

  // Runs a query and returns its first column as text, one entry per row.
  static std::vector<std::string> Column(const char* sql) {
    std::vector<std::string> values;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(s_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(s_db);
      return values;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return values;
  }

  static sqlite3* s_db;
};

sqlite3* DictionaryDatabase::s_db = nullptr;

TEST_F(DictionaryDatabase, CommonWordsAndTheirInflectionsArePresent) {
  struct Case {
    const char* word;
    const char* expectedSense;  // a piece of one of its senses, from the word or its base
  };
  const Case cases[] = {
      {"APPLE", "fruit"},       {"APPLES", "fruit"},     {"RUN", "feet"},
      {"RAN", "feet"},          {"RUNNING", "feet"},     {"BIGGER", "size"},
      {"BIGGEST", "size"},      {"HOUSE", "dwelling"},   {"CAT", "feline"},
      {"CHILDREN", "young"},    {"GEESE", "bird"},       {"MICE", "rodent"},
      {"WENT", "move"},         {"STUDIES", "consider"}, {"HAPPIER", "joy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::optional<std::string> definition = Lookup(c.word);
    ASSERT_TRUE(definition.has_value());
    const std::string lower = Lower(*definition);
    EXPECT_NE(lower.find(c.expectedSense), std::string::npos) << *definition;
  }
}

TEST_F(DictionaryDatabase, PluralSharesItsSingularsSenses) {
  std::optional<std::string> apple = Lookup("APPLE");
  std::optional<std::string> apples = Lookup("APPLES");
  ASSERT_TRUE(apple && apples);
  EXPECT_EQ(*apple, *apples);
}

TEST_F(DictionaryDatabase, NonWordsAreAbsent) {
  const char* const cases[] = {
      // Proper nouns (capitalised in the word list).
      "LONDON", "PARIS", "EINSTEIN", "AMERICA", "TUESDAY",
      // Abbreviations and Roman numerals (lower case in the word list).
      "KG", "CM", "FT", "LB", "MPH", "YD", "YR", "II", "IV", "TV", "DNA",
      // Multi-word and punctuated entries.
      "ICE CREAM", "ICE_CREAM", "ICECREAM", "MOTHER-IN-LAW", "O'CLOCK",
      // Too short, or not upper case.
      "A", "I", "", "apple", "Apple",
  };
  for (const char* word : cases) {
    EXPECT_FALSE(Lookup(word).has_value()) << "'" << word << "' should not be a word";
  }
}

TEST_F(DictionaryDatabase, EveryRowIsAnUpperCaseWordWithOneToFourSenses) {
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(s_db, "SELECT word, definition FROM dict_extra", -1, &stmt, nullptr),
            SQLITE_OK);
  int rows = 0;
  int badWords = 0;
  int badDefinitions = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++rows;
    const unsigned char* wordText = sqlite3_column_text(stmt, 0);
    const unsigned char* definitionText = sqlite3_column_text(stmt, 1);
    std::string word = wordText ? reinterpret_cast<const char*>(wordText) : "";
    std::string definition = definitionText ? reinterpret_cast<const char*>(definitionText) : "";
    if (!IsGameWord(word) && ++badWords <= 5) ADD_FAILURE() << "bad word '" << word << "'";
    std::vector<std::string> senses = SplitSenses(definition);
    bool sensesOk = senses.size() <= 4 &&
                    std::none_of(senses.begin(), senses.end(),
                                 [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; });
    if (!sensesOk && ++badDefinitions <= 5) {
      ADD_FAILURE() << word << " has a bad definition '" << definition << "'";
    }
  }
  sqlite3_finalize(stmt);
  EXPECT_EQ(badWords, 0);
  EXPECT_EQ(badDefinitions, 0);
  // A broken build (wrong word list, filters gone wild) shows up as a tiny table.
  EXPECT_GT(rows, 40000);
}

TEST_F(DictionaryDatabase, WordsAreUniqueAndLookedUpThroughAnIndex) {
  EXPECT_EQ(Column("SELECT COUNT(*) - COUNT(DISTINCT word) FROM dict_extra"),
            std::vector<std::string>{"0"});
  // The plan's detail text is its fourth column.
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(s_db, "EXPLAIN QUERY PLAN SELECT * FROM dict_extra WHERE word = ?", -1,
                               &stmt, nullptr),
            SQLITE_OK);
  std::string detail;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    detail += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
    detail += "\n";
  }
  sqlite3_finalize(stmt);
  EXPECT_NE(detail.find("INDEX"), std::string::npos) << detail;
}

TEST_F(DictionaryDatabase, OffensiveWordsAndSensesAreAbsent) {
  std::ifstream blocklist(kBlocklistPath);
  ASSERT_TRUE(blocklist) << "cannot read " << kBlocklistPath;
  int checked = 0;
  std::string line;
  while (std::getline(blocklist, line)) {
    line = line.substr(0, line.find('#'));
    line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
               line.end());
    if (line.empty()) continue;
    ++checked;
    std::string word = Upper(line);
    EXPECT_FALSE(Lookup(word).has_value()) << word;
  }
  EXPECT_GT(checked, 10);

  // Inflections of blocked words go with them, even those WordNet gives senses of their own.
  for (const char* word : {"SHITTING", "FUCKED", "WANKING", "WHORES", "SLUTS", "PISSED"}) {
    EXPECT_FALSE(Lookup(word).has_value()) << word;
  }

  // Words with a harmless common sense stay, without the senses WordNet marks as slurs.
  for (const char* word : {"SPADE", "BOY", "QUEEN"}) {
    std::optional<std::string> definition = Lookup(word);
    ASSERT_TRUE(definition.has_value()) << word;
    EXPECT_EQ(definition->find("offensive"), std::string::npos) << word << ": " << *definition;
  }
  EXPECT_EQ(Column("SELECT COUNT(*) FROM dict_extra WHERE definition LIKE '%ethnic slur%' "
                   "OR definition LIKE '%offensive term%' OR definition LIKE '%obscene term%' "
                   "OR definition LIKE '%vulgar slang%'"),
            std::vector<std::string>{"0"});
}

// What players type and what a family game must never take: every word of each list decides
// the same way, so one miss in either direction fails.
TEST_F(DictionaryDatabase, CommonWordsAreAcceptedAndOffensiveOrOddOnesRefused) {
  struct List {
    const char* file;
    bool accepted;
  };
  for (const List& list : {List{"common_words.txt", true}, List{"offensive_words.txt", false},
                           List{"non_words.txt", false}}) {
    SCOPED_TRACE(list.file);
    std::vector<std::string> words = ReadWordList(list.file);
    ASSERT_FALSE(words.empty()) << "cannot read " << list.file;
    std::vector<std::string> wrong;
    for (const std::string& word : words) {
      std::optional<std::string> definition = Lookup(word);
      if (definition.has_value() != list.accepted) wrong.push_back(word);
      if (definition) EXPECT_FALSE(definition->empty()) << word;
    }
    std::string wrongText;
    for (const std::string& word : wrong) wrongText += " " + word;
    EXPECT_TRUE(wrong.empty()) << (words.size() - wrong.size()) * 100 / words.size() << "% of "
                               << words.size() << " as expected; wrong:" << wrongText;
  }
}

// Answers whose commonest WordNet sense is not the one their levels mean, and words whose
// plain senses sit beside adult or insulting ones: the sense shown first is the meant one,
// and no sense shown is of the other kind.
TEST_F(DictionaryDatabase, AnswersOpenWithTheMeantSenseAndShowNoAdultOne) {
  struct Case {
    const char* word;
    const char* firstSense;  // a piece of the first sense
  };
  const Case cases[] = {
      {"FIG", "fruit"},           {"DATE", "fruit"},       {"CAPE", "garment"},
      {"PYRAMID", "monument"},    {"TELESCOPE", "magnifier"}, {"CLOWN", "amuses"},
      {"TUNA", "fish"},           {"CURLING", "game played on ice"},
      {"HE", "male person or animal"}, {"SCREW", "threaded"}, {"SCARF", "garment"},
      {"TART", "pie"},            {"CRUISE", "trip"},      {"SNOW", "crystals"},
      {"SKUNK", "mammal"},       {"KING", "sovereign"},   {"BIRD", "vertebrates"},
      {"GLASS", "brittle"},      {"BOW", "knot"},         {"LOAFER", "shoe"},
      {"HOG", "swine"},          {"CANAL", "water"},      {"RYE", "cereal"},
  };
  const char* const adultWords[] = {"sexual", "street name", "despicable", "masturbat", "prostitut",
                                    "contemptible", "marijuana", "cocaine", "regarded as greedy",
                                    "young) woman"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::optional<std::string> definition = Lookup(c.word);
    ASSERT_TRUE(definition.has_value());
    const std::string lower = Lower(*definition);
    EXPECT_NE(SplitSenses(lower).front().find(c.firstSense), std::string::npos) << *definition;
    for (const char* adult : adultWords) EXPECT_EQ(lower.find(adult), std::string::npos) << *definition;
  }
}

TEST_F(DictionaryDatabase, MetadataNamesVersionSourcesAndLicences) {
  std::map<std::string, std::string> meta;
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(s_db, "SELECT key, value FROM meta", -1, &stmt, nullptr), SQLITE_OK);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    meta[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
  }
  sqlite3_finalize(stmt);

  // The game re-extracts the database when its own number is newer than the installed copy's,
  // so a rebuilt database and the game's number move together.
  EXPECT_EQ(meta["content_version"], std::to_string(SqliteManager::ContentVersion));
  EXPECT_FALSE(meta["build_date"].empty());
  EXPECT_EQ(meta["word_count"], Column("SELECT COUNT(*) FROM dict_extra").at(0));
  EXPECT_NE(meta["definitions_source"].find("WordNet 3.0"), std::string::npos);
  EXPECT_NE(meta["definitions_licence"].find("Princeton University"), std::string::npos);
  EXPECT_NE(meta["definitions_licence_text"].find("WordNet 3.0 Copyright 2006 by Princeton University"),
            std::string::npos);
  EXPECT_NE(meta["words_source"].find("SCOWL"), std::string::npos);
  EXPECT_NE(meta["words_licence"].find("SCOWL"), std::string::npos);
  EXPECT_NE(meta["words_licence_text"].find("Kevin Atkinson"), std::string::npos);
}

}  // namespace

// A word with an everyday sense shows no sense about sex beside it (SPICY, AFFAIR, BETRAY,
// DISH ...); only a word with no other sense keeps one (CELIBACY), and words that have nothing
// else to say are refused.
TEST_F(DictionaryDatabase, NoSenseAboutSexSitsBesideAnEverydayOne) {
  std::vector<std::string> wrong;
  for (const std::string& row : Column("SELECT word || ':' || definition FROM dict_extra WHERE definition LIKE '%###%'")) {
    const std::vector<std::string> senses = SplitSenses(Lower(row.substr(row.find(':') + 1)));
    static const std::regex aboutSex(R"(\bsexual|\bhave sex\b)");
    if (std::regex_search(senses.front(), aboutSex)) continue;  // the word has nothing else
    for (size_t i = 1; i < senses.size(); ++i)
      if (std::regex_search(senses[i], aboutSex)) wrong.push_back(row.substr(0, row.find(':')));
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " words, the first: " << (wrong.empty() ? "" : wrong.front());
  for (const char* word : {"SPICY", "AFFAIR", "BETRAY", "CHASE", "DISH", "PEACH", "SEDUCE"}) {
    std::optional<std::string> definition = Lookup(word);
    ASSERT_TRUE(definition.has_value()) << word;
    EXPECT_EQ(Lower(*definition).find("sex"), std::string::npos) << word << ": " << *definition;
  }
  for (const char* word : {"SEXY", "SEXIER", "EROTICA", "NYMPHOMANIA", "WOMANIZERS"}) EXPECT_FALSE(Lookup(word).has_value()) << word;
}
