/*
 * Checks how one level's answer text becomes a word list, how a level is found by its number, and
 * how catalogue text is read line by line. Raw text goes through ParseLevelList or LoadLevelList
 * into a LevelList, whose entries keep the answers as written; splitting and upper-casing wait
 * until GetAnswerList is called. Refused lines don't stop the reading, and are recognised here by
 * the log messages they leave.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "storage/LevelList.h"
#include "storage/LevelListLoader.h"
#include "storage/PuzzleLevel.h"
#include "core/BoardMetrics.h"

namespace {

using Words = std::vector<std::string>;

// Empty parts are dropped and duplicates are judged after upper-casing: "dog|cat|DOG|Cat|emu"
// gives DOG, CAT, EMU in the order of first appearance. The accented and Cyrillic cases need
// Unicode case mapping, since changing only ASCII letters would leave their bytes alone.
TEST(PuzzleLevel, GetAnswerListUpperCasesSplitsAndKeepsFirstOccurrences) {
  const std::vector<std::pair<std::string, Words>> cases = {
      {"CAT|DOG|cat", {"CAT", "DOG"}},
      {"cat||dog|", {"CAT", "DOG"}},
      {"|Bird|", {"BIRD"}},
      {"", {}},
      {"|||", {}},
      {"dog|cat|DOG|Cat|emu", {"DOG", "CAT", "EMU"}},
      {"\xC3\xA9t\xC3\xA9|\xC3\x89T\xC3\x89|hiver", {"\xC3\x89T\xC3\x89", "HIVER"}},  // été|ÉTÉ
      {"\xD0\xBA\xD0\xBE\xD1\x82", {"\xD0\x9A\xD0\x9E\xD0\xA2"}},                       // кот
  };
  for (const auto& [answers, expected] : cases) {
    EXPECT_EQ((PuzzleLevel{0, "", answers}).GetAnswerList(), expected) << answers;
  }
}

TEST(PuzzleLevel, SetAnswerListJoinsWithBars) {
  PuzzleLevel level;
  level.SetAnswerList({"SUN", "MOON", "STAR"});
  EXPECT_EQ(level.answers, "SUN|MOON|STAR");
  EXPECT_EQ(level.GetAnswerList(), (Words{"SUN", "MOON", "STAR"}));
  level.SetAnswerList({});
  EXPECT_EQ(level.answers, "");
}

// The entries are out of order and 3 occurs twice, so neither the position in the list nor the
// last match would give these results.
TEST(LevelList, LookupTakesTheFirstEntryWithTheNumber) {
  LevelList list{{{3, "c", "X"}, {0, "a", "Y"}, {3, "c again", "Z"}}};
  ASSERT_NE(list.Find(3), nullptr);
  EXPECT_EQ(list.Find(3)->themeString, "c");
  EXPECT_EQ(list.Find(0)->answers, "Y");
  EXPECT_EQ(list.Find(1), nullptr);  // a gap behaves like the end
  EXPECT_EQ(list.Find(-1), nullptr);
}

// The expected answers are the raw fields, with their empty parts, repeats and letter case. Only
// the later GetAnswerList call turns "planet|Sun||moon|sun|" into PLANET, SUN, MOON.
TEST(LevelListLoader, ReadsTheSampleAndSkipsMalformedLines) {
  LogCapture log;
  const auto list = LoadLevelList(ZQ_TEST_DATA_DIR "/puzzle/level_data_sample");
  ASSERT_TRUE(list);
  std::vector<std::tuple<int, std::string, std::string>> got;
  for (const PuzzleLevel& level : list->PuzzleLevelList) {
    got.emplace_back(level.level, level.themeString, level.answers);
  }
  const std::vector<std::tuple<int, std::string, std::string>> expected = {
      {0, "Fruit", "apple|pear|PLUM"},
      {1, "Space", "planet|Sun||moon|sun|"},
      {2, "Sea", "fish|crab"},
      {2, "Sea again", "whale"},
      {5, "Gap", "one|two"},
      {9, "Accents", "\xC3\xA9t\xC3\xA9|\xC3\x89T\xC3\x89|hiver"},
      {10, "CRLF", "red|blue"},
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(list->Find(1)->GetAnswerList(), (Words{"PLANET", "SUN", "MOON"}));
  EXPECT_EQ(list->Find(2)->themeString, "Sea");
  size_t skipped = 0;
  for (const std::string& line : log.Lines()) {
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0.
    skipped += line.rfind("level catalogue line ", 0) == 0;
  }
  EXPECT_EQ(skipped, 7u);
  EXPECT_TRUE(log.Contains("level catalogue line 10 skipped: expected three tab-separated fields"));
}

TEST(LevelListLoader, OddTextIsRefusedLineByLine) {
  QuietLog quiet;
  // Literals are split after some hex escapes because a following hex digit, such as B, would be
  // read as part of the escape. The last case passes its length, 7, so that the NUL and the B
  // after it reach the parser.
  const std::vector<std::pair<std::string, size_t>> cases = {
      {"", 0},
      {"\xEF\xBB\xBF" "0\tT\tA", 1},             // byte-order mark
      {"0\tT\tA\n1\tT\t\xFF\xFE", 1},             // not UTF-8
      {"0\tT\tA\x01" "B", 0},                     // control character in a word
      {"99999999999\tT\tA", 0},                   // beyond 32 bits
      {"0\tT\tA\n\n\n1\tT\tB\n", 2},
      {std::string("0\tT\tA\0B", 7), 0},
  };
  for (const auto& [text, count] : cases) {
    EXPECT_EQ(ParseLevelList(text).PuzzleLevelList.size(), count) << text;
  }
  EXPECT_FALSE(LoadLevelList(ZQ_TEST_DATA_DIR "/puzzle/no_such_file"));
}

// The generator starts on the smallest square with room to spare and never shrinks it, so a line
// with as many letters as the largest drawable board has cells can never be shown.
TEST(LevelListLoader, AnEntryTooLongForAnyBoardIsRefusedWithItsLineNumber) {
  const size_t side = BoardMetrics::LargestBoardSide();
  ASSERT_GT(side, 10u);
  auto line = [](size_t letters) {
    // Distinct words of at most 1000 letters (a level's answers are distinct), joined by "|".
    std::string answers;
    // Word i carries i in base 26, lowest digit first, over a run of A: word 1 starts with B, word
    // 27 with BB. The bars are not counted as letters.
    for (size_t left = letters, i = 0; left > 0; ++i) {
      const size_t n = std::min<size_t>(left, 1000);
      std::string word(n, 'A');
      for (size_t at = 0, k = i; k > 0 && at < n; ++at, k /= 26) word[at] = static_cast<char>('A' + k % 26);
      if (!answers.empty()) answers += '|';
      answers += word;
      left -= n;
    }
    return "0\tBig\t" + answers;
  };
  struct Case {
    size_t letters;
    bool kept;
  };
  // The limit is tested on both sides: were the side 11, 120 letters would be kept and 121
  // refused.
  for (const Case& c : {Case{side * side - 1, true}, Case{side * side, false}, Case{1000000, false}}) {
    LogCapture log;
    const std::string text = "# header\n" + line(c.letters) + "\n";
    EXPECT_EQ(ParseLevelList(text).PuzzleLevelList.size(), c.kept ? 1u : 0u) << c.letters;
    bool reported = false;
    for (const std::string& l : log.Lines()) reported = reported || l.starts_with("level catalogue line 2 skipped: ");
    EXPECT_EQ(reported, !c.kept) << c.letters;
  }
}

}  // namespace
