/*
 * Tests how a level's saved record is written to JSON, read back and validated, and how the
 * lucky-wheel cell is chosen and parsed. Most record tests load the level 6 fixture, change
 * something in the JSON or in the record, and read it again together with its level. The reader
 * gives no record for input it refuses. A damaged record must also leave one log line with the
 * reason, whereas a sound record of another level or answer set is refused silently.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/LogCapture.h"
#include "engine/Random.h"
#include "storage/AnswerColors.h"
#include "puzzle/BoardGenerator.h"
#include "puzzle/LevelHistoryJson.h"
#include "puzzle/LevelHistoryReader.h"
#include "puzzle/LevelHistoryValidator.h"
#include "puzzle/LuckyPlate.h"

namespace {

using Json = nlohmann::ordered_json;

// Binary mode keeps line endings as they are, which the byte-for-byte comparison needs. A file
// that cannot be opened gives an empty string, so callers see a missing fixture as empty text.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ZQ_TEST_DATA_DIR) + "/records/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The answers are written in mixed case here, while the records hold them in upper case, PLANET
// for Planet. Reading a fixture therefore also tests that the level's words are converted before
// they are compared.
const PuzzleLevel kLevel6{6, "Space", "Planet|sun|moon"};
// A hex escape runs on while hex digits follow; the t and the bar are not hex digits, so they end
// the escapes before them.
const PuzzleLevel kLevel12{12, "Seasons", "\xC3\xA9t\xC3\xA9|on"};  // "été|on"

TEST(LevelHistoryStore, FixturesRoundTripByteForByte) {
  for (const auto& [name, level] : {std::pair{"level6_in_progress.json", kLevel6},
                                    std::pair{"level12_fresh.json", kLevel12}}) {
    const std::string text = ReadFixture(name);
    // Stops here when the fixture is missing, which would otherwise look like a record the reader
    // refused.
    ASSERT_FALSE(text.empty()) << name;
    const auto history = ReadLevelHistory(text, level);
    ASSERT_TRUE(history) << name;
    // Comparing the whole text pins the order of the members, the number format and the spacing,
    // and not just the values.
    EXPECT_EQ(SerializeLevelHistory(*history), text) << name;
  }
}

TEST(LevelHistoryStore, FixtureFieldsAreReadByName) {
  const auto history = ReadLevelHistory(ReadFixture("level6_in_progress.json"), kLevel6);
  ASSERT_TRUE(history);
  EXPECT_EQ(history->Level, 6);
  EXPECT_EQ(history->ExtraList, (std::vector<std::string>{"PLAN", "NET"}));
  EXPECT_EQ(history->Row, 3);
  EXPECT_EQ(history->Col, 6);
  EXPECT_EQ(history->LetterDataDict.Keys(), (std::vector<std::string>{"PLANET", "MOON", "SUN"}));
  // Indexes count from 0, so 1 is the L of PLANET, and the position PLANET/3 below means its N.
  const LetterData& l = (*history->LetterDataDict.Find("PLANET"))[1];
  EXPECT_EQ(l, (LetterData{u'L', "PLANET", LetterState::LetterShow, 0, 1, "#9CC654FF"}));
  EXPECT_EQ((*history->LetterDataDict.Find("SUN"))[2].ColorStr, std::nullopt);
  EXPECT_EQ(history->AnswerList, std::vector<std::string>{"MOON"});
  EXPECT_EQ(history->CurHintLetterAnswer, "PLANET");
  EXPECT_EQ(history->CurHintZadaAnswer, "SUN");
  EXPECT_EQ(history->LuckyPlatePos, "PLANET/3");
  const auto fresh = ReadLevelHistory(ReadFixture("level12_fresh.json"), kLevel12);
  ASSERT_TRUE(fresh);
  // É is two bytes in the key but a single UTF-16 unit in the cell, so the word has three cells
  // and index 2 is its last letter.
  EXPECT_EQ((*fresh->LetterDataDict.Find("\xC3\x89T\xC3\x89"))[2].Letter, u'\u00C9');
  EXPECT_EQ(fresh->LuckyPlatePos, std::nullopt);
}

// Spells out the exact text of a small record: lists without entries are written as [], unset
// hints as empty strings, and an unset colour or lucky position as null.
TEST(LevelHistoryStore, FreshRecordHasEmptyListsAndHints) {
  LevelHistory history(5);
  history.Row = 1;
  history.Col = 1;
  history.LetterDataDict.Set("A", {LetterData{u'A', "A", LetterState::Normal, 0, 0, std::nullopt}});
  history.ColorList = {"#D6444E"};
  EXPECT_EQ(SerializeLevelHistory(history),
            R"({"Level":5,"ExtraList":[],"Row":1,"Col":1,"LetterDataDict":{"A":[{"Letter":"A",)"
            R"("Answer":"A","State":0,"Row":0,"Col":0,"ColorStr":null}]},"AnswerList":[],)"
            R"("ColorList":["#D6444E"],"CurHintLetterAnswer":"","CurHintZadaAnswer":"",)"
            R"("LuckyPlatePos":null})");
}

TEST(LevelHistoryStore, TextsNeedingEscapesSurviveTheStore) {
  auto history = ReadLevelHistory(ReadFixture("level6_in_progress.json"), kLevel6);
  ASSERT_TRUE(history);
  // The length 4 is needed for the text with a zero byte, because a string built from the bare
  // literal would end at that byte and lose it.
  history->ExtraList = {"QUO\"TE", "BACK\\SLASH", "LINE\nBREAK", std::string("NUL\0", 4),
                        "\x01CTRL", "\xC3\x89T\xC3\x89", "\xF0\x9F\x8C\x8D"};
  const std::string text = SerializeLevelHistory(*history);
  // The line break inside the list must be written as an escape, so the record stays on a single
  // line.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const auto back = ReadLevelHistory(text, kLevel6);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ExtraList, history->ExtraList);
}

// Separates what a record may lack from what it must have: a missing ColorStr or CurHintZadaAnswer
// is accepted, whereas the bad records below show that a missing AnswerList or ExtraList is not.
TEST(LevelHistoryStore, UnknownMembersAndOptionalOnesAreTolerated) {
  Json j = Json::parse(ReadFixture("level6_in_progress.json"));
  j["Extra"] = {1, 2, 3};
  j["LetterDataDict"]["SUN"][0]["Unknown"] = "x";
  j["LetterDataDict"]["SUN"][1].erase("ColorStr");
  j["LuckyPlatePos"] = "";
  j.erase("CurHintZadaAnswer");
  const auto history = ReadLevelHistory(j.dump(), kLevel6);
  ASSERT_TRUE(history);
  EXPECT_EQ(history->CurHintZadaAnswer, "");
  // An empty position stays an empty string and does not turn into nullopt, so the two remain
  // distinct after reading.
  EXPECT_EQ(history->LuckyPlatePos, "");
}

// One way to damage the good record. The reason must not be null, since the test reads its first
// character to tell the silent cases from the logged ones.
struct BadRecord {
  const char* name;
  const char* reason;  // in the log line; empty for a record of another level or answer set
  std::function<void(Json&)> spoil;
};

// Returns a reference into the document, so assigning to the result edits the record. The word and
// index must exist, because operator[] on a mutable JSON value adds missing entries instead of
// failing.
Json& Cell(Json& j, const char* word, size_t i) { return j["LetterDataDict"][word][i]; }

// The edits fit the level 6 fixture, which has 3 rows and 6 columns, so row 3, column 6 and
// PLANET/6 are the first values past the end. The row 4294967299 is 2^32 + 3: cut to 32 bits it
// would become 3, the true row count, and the damage would go unnoticed. A board of 1000000 by
// 1000000 has 10^12 squares, more than 32 bits can count.
const std::vector<BadRecord>& BadRecords() {
  static const std::vector<BadRecord> cases = {
      {"cell right of the board", "lies outside the board", [](Json& j) { Cell(j, "PLANET", 5)["Col"] = 6; }},
      {"cell below the board", "lies outside the board", [](Json& j) { Cell(j, "SUN", 2)["Row"] = 3; }},
      {"negative row", "lies outside the board", [](Json& j) { Cell(j, "MOON", 0)["Row"] = -1; }},
      {"two cells on one square", "shares its square", [](Json& j) { Cell(j, "SUN", 2)["Row"] = 0; }},
      {"chain jumps", "is not next to the letter before", [](Json& j) { Cell(j, "PLANET", 2)["Row"] = 2, Cell(j, "PLANET", 2)["Col"] = 0; }},
      {"chain steps diagonally", "is not next to the letter before", [](Json& j) { Cell(j, "MOON", 3)["Row"] = 2; }},
      {"fewer cells than letters", "do not match its length", [](Json& j) { j["LetterDataDict"]["SUN"].erase(2); }},
      {"more cells than letters", "do not match its length",
       [](Json& j) {
         // Works on a copy, so the third cell keeps its place and the word gains a fourth cell on
         // another square.
         Json extra = Cell(j, "SUN", 2);
         extra["Row"] = 2, extra["Col"] = 4;
         j["LetterDataDict"]["SUN"].push_back(extra);
       }},
      {"other letter", "holds another letter", [](Json& j) { Cell(j, "PLANET", 0)["Letter"] = "Q"; }},
      {"two-character letter", "not a record", [](Json& j) { Cell(j, "PLANET", 0)["Letter"] = "PL"; }},
      {"empty letter", "holds another letter", [](Json& j) { Cell(j, "PLANET", 0)["Letter"] = ""; }},
      {"cell names another answer", "names another answer", [](Json& j) { Cell(j, "MOON", 1)["Answer"] = "SUN"; }},
      {"state 3", "not a record", [](Json& j) { Cell(j, "SUN", 0)["State"] = 3; }},
      {"state -1", "not a record", [](Json& j) { Cell(j, "SUN", 0)["State"] = -1; }},
      {"state as text", "not a record", [](Json& j) { Cell(j, "SUN", 0)["State"] = "2"; }},
      {"found word is no answer", "is no answer", [](Json& j) { j["AnswerList"].push_back("MARS"); }},
      {"found word twice", "listed twice", [](Json& j) { j["AnswerList"].push_back("MOON"); }},
      {"too few colours", "too few colours", [](Json& j) { j["ColorList"].erase(2); }},
      {"no colours", "too few colours", [](Json& j) { j.erase("ColorList"); }},
      {"no LetterDataDict", "not a record", [](Json& j) { j.erase("LetterDataDict"); }},
      {"no AnswerList", "not a record", [](Json& j) { j.erase("AnswerList"); }},
      {"no ExtraList", "not a record", [](Json& j) { j.erase("ExtraList"); }},
      {"LetterDataDict is a list", "not a record", [](Json& j) { j["LetterDataDict"] = Json::array(); }},
      {"cells not a list", "not a record", [](Json& j) { j["LetterDataDict"]["SUN"] = 3; }},
      {"ExtraList holds a number", "not a record", [](Json& j) { j["ExtraList"].push_back(1); }},
      {"level as text", "not a record", [](Json& j) { j["Level"] = "6"; }},
      {"row as fraction", "not a record", [](Json& j) { j["Row"] = 3.5; }},
      {"row beyond 32 bits", "not a record", [](Json& j) { j["Row"] = 4294967299LL; }},
      {"board far larger than its cells", "board larger than its cells", [](Json& j) { j["Row"] = 1000000; j["Col"] = 1000000; }},
      {"lucky cell past the word", "lucky-wheel cell", [](Json& j) { j["LuckyPlatePos"] = "PLANET/6"; }},
      {"lucky cell on no answer", "lucky-wheel cell", [](Json& j) { j["LuckyPlatePos"] = "MARS/0"; }},
      {"lucky cell without index", "lucky-wheel cell", [](Json& j) { j["LuckyPlatePos"] = "PLANET"; }},
      {"lucky cell negative", "lucky-wheel cell", [](Json& j) { j["LuckyPlatePos"] = "PLANET/-1"; }},
      {"lucky cell as number", "not a record", [](Json& j) { j["LuckyPlatePos"] = 3; }},
      {"another level", "", [](Json& j) { j["Level"] = 7; }},
      {"an answer missing", "", [](Json& j) { j["LetterDataDict"].erase("SUN"); }},
      {"one answer too many", "",
       [](Json& j) {
         // The inner braces form one object from name and value pairs, and the array call wraps it
         // as a list of one cell. The cell is complete and lies on the board, so the extra answer
         // is what gets the record refused.
         j["LetterDataDict"]["X"] = Json::array({{{"Letter", "X"}, {"Answer", "X"}, {"State", 0},
                                                  {"Row", 2}, {"Col", 0}, {"ColorStr", nullptr}}});
       }},
      {"an answer renamed", "",
       [](Json& j) {
         // Copied before the erase, which destroys the original cells. The name, the cells'
         // answers and the last letter all change together, so the record agrees with itself and
         // differs from the level just in its answer set.
         Json sun = j["LetterDataDict"]["SUN"];
         j["LetterDataDict"].erase("SUN");
         for (auto& cell : sun) cell["Answer"] = "SUM";
         sun[2]["Letter"] = "M";
         j["LetterDataDict"]["SUM"] = sun;
       }},
  };
  return cases;
}

TEST(LevelHistoryStore, BadRecordsCountAsNoRecord) {
  const Json good = Json::parse(ReadFixture("level6_in_progress.json"));
  // Without this check, a fixture that fails to load for another reason would make the cases below
  // pass without testing anything.
  ASSERT_TRUE(ReadLevelHistory(good.dump(), kLevel6));
  for (const BadRecord& bad : BadRecords()) {
    // A fresh copy for each case keeps one edit from hiding behind an earlier one.
    Json j = good;
    bad.spoil(j);
    LogCapture log;
    EXPECT_FALSE(ReadLevelHistory(j.dump(), kLevel6)) << bad.name;
    if (*bad.reason == 0) {
      EXPECT_TRUE(log.Lines().empty()) << bad.name;
    } else {
      // Exactly one line is expected. With none or several, the text stays empty, the reason is
      // not found in it, and the check fails.
      const std::string line = log.Lines().size() == 1 ? log.Lines()[0] : "";
      EXPECT_NE(line.find(bad.reason), std::string::npos) << bad.name << ": " << line;
    }
  }
}

TEST(LevelHistoryStore, TextThatIsNoRecordCountsAsNone) {
  QuietLog quiet;
  // Valid brackets nested 100000 deep: the reader must refuse them without running out of stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The loop list needs a single element type, so the long text joins the literals as a C string.
  // One entry has the byte FF in a member name, which is not valid UTF-8.
  for (const std::string text : {"", "{", "null", "[]", "\"x\"", "hello", "{}",
                                 "{\"LetterDataDict\":{},\"AnswerList\":[]}",
                                 "{\"Level\":6,\"Extra\xFF\":1}", deep.c_str()}) {
    EXPECT_FALSE(ReadLevelHistory(text, kLevel6)) << text.substr(0, 40);
  }
  // The same text with a stray byte after the object is not JSON either.
  EXPECT_FALSE(ReadLevelHistory(ReadFixture("level6_in_progress.json") + "x", kLevel6));
}

// An empty result means a valid record. The unknown state is set directly in memory because it
// cannot arrive through the reader, which already refuses states such as 3 and -1 as no record.
TEST(LevelHistoryStore, ValidatorNamesTheFault) {
  auto history = ReadLevelHistory(ReadFixture("level6_in_progress.json"), kLevel6);
  ASSERT_TRUE(history);
  EXPECT_EQ(ValidateLevelHistory(*history), "");
  (*history->LetterDataDict.Find("SUN"))[0].State = static_cast<LetterState>(7);
  EXPECT_EQ(ValidateLevelHistory(*history), "SUN letter 0 has an unknown state");
}

TEST(LuckyPlate, FindLuckyPlateCellFollowsTheLevelRule) {
  const auto everyLevel = [](int) { return true; };
  const auto noLevel = [](int) { return false; };
  const PuzzleLevel level{4, "", "star|planet|comets|moon"};

  // Level 0 gets no position even though the rule passed in accepts it.
  LevelHistory first(0);
  FindLuckyPlateCell(first, PuzzleLevel{0, "", "planet"}, everyLevel);
  EXPECT_EQ(first.LuckyPlatePos, std::nullopt);

  LevelHistory rejected(4);
  FindLuckyPlateCell(rejected, level, noLevel);
  EXPECT_EQ(rejected.LuckyPlatePos, std::nullopt);

  int shown = -1;
  LevelHistory kept(4);
  kept.LuckyPlatePos = "STAR/1";
  // The lambda stores its argument and then returns true through the comma operator. Level 4 must
  // be passed on as 5, and the rule's consent must not replace a position that is already set.
  FindLuckyPlateCell(kept, level, [&](int n) { return shown = n, true; });
  EXPECT_EQ(kept.LuckyPlatePos, "STAR/1");
  EXPECT_EQ(shown, 5);  // the shown level number

  // PLANET and COMETS both have six letters, and the earlier one must win for each seed. Equality
  // with 0 to 5 shows that the draw reaches both ends of the word and does not go past them.
  std::set<int> indexes;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    engine::Random::Seed(seed);
    LevelHistory history(4);
    FindLuckyPlateCell(history, level, everyLevel);
    ASSERT_TRUE(history.LuckyPlatePos);
    const auto cell = ParseLuckyPlatePos(*history.LuckyPlatePos);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Answer, "PLANET");  // first of the longest
    indexes.insert(cell->Index);
  }
  EXPECT_EQ(indexes, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// An answer may itself contain a slash, so A/B/12 means index 12 of A/B.
TEST(LuckyPlate, PositionTextSplitsAtTheLastSlash) {
  EXPECT_EQ(ParseLuckyPlatePos("PLANET/3"), (LuckyPlateCell{"PLANET", 3}));
  EXPECT_EQ(ParseLuckyPlatePos("A/B/12"), (LuckyPlateCell{"A/B", 12}));
  // The index must be plain digits up to the end of the text: a sign, a trailing letter or a
  // number too large for 32 bits gives no position.
  for (const char* bad : {"", "PLANET", "PLANET/", "PLANET/x", "PLANET/-1", "PLANET/+1",
                          "PLANET/3x", "PLANET/99999999999"}) {
    EXPECT_EQ(ParseLuckyPlatePos(bad), std::nullopt) << bad;
  }
}

}  // namespace
