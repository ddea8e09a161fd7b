/*
 * Builds many boards from random answer sets, a fixed set and the packaged levels, and checks
 * properties that must hold whatever the layout. Random answer sets come from a local generator
 * with a fixed seed, while engine::Random is seeded again before each board, so a failing set and
 * seed can be replayed. Boards are also wrapped in history records to test them against the
 * validator and the JSON store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "BoardInvariants.h"
#include "support/LogCapture.h"
#include "engine/Random.h"
#include "puzzle/BoardGenerator.h"
#include "puzzle/CrossTrace.h"
#include "puzzle/LevelHistoryJson.h"
#include "puzzle/LevelHistoryReader.h"
#include "puzzle/LevelHistoryValidator.h"
#include "storage/LevelListLoader.h"

namespace {

// Few letters, so the same letters meet often and the second-path rule has work to do.
std::vector<std::string> RandomAnswerSet(std::mt19937& rng) {
  static const std::string kLetters = "AEIOUSTRNLDCMP";
  std::uniform_int_distribution<int> wordCount(1, 8);
  std::uniform_int_distribution<int> wordLength(1, 9);
  std::uniform_int_distribution<size_t> letter(0, kLetters.size() - 1);
  std::vector<std::string> words;
  const int count = wordCount(rng);
  size_t total = 0;
  // A repeated word is dropped and rolled again. The total is tested before a word is added, so
  // the last one may overshoot: 59 letters plus a word of 9 gives 68.
  while (static_cast<int>(words.size()) < count && total < 60) {
    std::string word;
    for (int n = wordLength(rng); n > 0; --n) word += kLetters[letter(rng)];
    if (std::find(words.begin(), words.end(), word) == words.end()) {
      total += word.size();
      words.push_back(word);
    }
  }
  return words;
}

// Wraps a board as a record with nothing found yet. It carries one colour per answer, because the
// validator refuses a record with too few colours.
LevelHistory RecordFor(int level, const BoardLayout& layout) {
  LevelHistory history(level);
  history.LetterDataDict = layout.Cells;
  history.Row = layout.RowSize;
  history.Col = layout.ColumnSize;
  history.ColorList.assign(layout.Cells.size(), "#D6444E");
  return history;
}

TEST(BoardGeneratorProperty, InvariantsHoldForManyAnswerSetsAndSeeds) {
  QuietLog quiet;
  std::mt19937 sets(20240601);
  for (int set = 0; set < 400; ++set) {
    const auto answers = RandomAnswerSet(sets);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      // Sets stay below 7919, so no two runs share a seed: seed 1 covers 7919 to 8318, and seed 2
      // starts at 15838.
      engine::Random::Seed(seed * 7919 + set);
      const BoardLayout layout = BoardGenerator().CalCellShape(answers);
      ASSERT_TRUE(BoardInvariantsHold(answers, layout)) << "set " << set << " seed " << seed;
      // The invariant check skips the same-letter rule on a waived board, so this line makes sure
      // the rule was really tested.
      EXPECT_FALSE(layout.DistanceRuleWaived) << "set " << set;
      EXPECT_EQ(ValidateLevelHistory(RecordFor(3, layout)), "");
    }
  }
}

TEST(BoardGeneratorProperty, SameAnswersGiveNewBoardsInTheSameKeyOrder) {
  QuietLog quiet;
  const std::vector<std::string> answers = {"SUN", "PLANET", "MOON", "STAR", "COMET", "ORBIT"};
  engine::Random::Seed(1);
  const BoardLayout first = BoardGenerator().CalCellShape(answers);
  const std::vector<std::string> order = {"PLANET", "COMET", "ORBIT", "MOON", "STAR", "SUN"};
  EXPECT_EQ(first.Cells.Keys(), order);
  int different = 0;
  for (uint32_t seed = 2; seed < 12; ++seed) {
    engine::Random::Seed(seed);
    const BoardLayout again = BoardGenerator().CalCellShape(answers);
    EXPECT_EQ(again.Cells.Keys(), order);
    if (!(again.Cells == first.Cells)) ++different;
  }
  // Ten boards are compared with the first, and up to two may happen to match it.
  EXPECT_GE(different, 8);
}

TEST(BoardGeneratorProperty, GeneratedRecordsSurviveTheStore) {
  QuietLog quiet;
  std::mt19937 sets(77);
  for (int set = 0; set < 100; ++set) {
    const auto answers = RandomAnswerSet(sets);
    PuzzleLevel level{set, "theme", ""};
    level.SetAnswerList(answers);
    engine::Random::Seed(set);
    // The board is built from the list the level hands back, so its keys are the words the reader
    // will compare with that level.
    const LevelHistory history = RecordFor(set, BoardGenerator().CalCellShape(level.GetAnswerList()));
    const auto back = ReadLevelHistory(SerializeLevelHistory(history), level);
    ASSERT_TRUE(back) << "set " << set;
    EXPECT_EQ(*back, history);
  }
}

// The packaged catalogue, when it is there: every level, a few seeds each.
TEST(BoardGeneratorProperty, EveryCatalogueLevelGivesASoundBoard) {
  const std::filesystem::path file = ZQ_TEST_DATA_DIR "/../../resources/Level/level_data";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no catalogue at " << file;
  QuietLog quiet;
  const auto catalogue = LoadLevelList(file);
  ASSERT_TRUE(catalogue);
  ASSERT_FALSE(catalogue->PuzzleLevelList.empty());
  // Bounded so the whole run stays quick under the sanitizers with a large catalogue.
  const size_t levels = catalogue->PuzzleLevelList.size();
  // A catalogue of 2500 levels gets 2 seeds each, which makes 5000 boards.
  const uint32_t seeds = levels > 6000 ? 1 : levels > 2000 ? 2 : 3;
  for (const PuzzleLevel& level : catalogue->PuzzleLevelList) {
    const auto answers = level.GetAnswerList();
    for (uint32_t seed = 0; seed < seeds; ++seed) {
      // At most three seeds are used per level, far fewer than the step of 31, so levels with
      // different numbers do not share a seed.
      engine::Random::Seed(level.level * 31 + seed);
      const BoardLayout layout = BoardGenerator().CalCellShape(answers);
      ASSERT_TRUE(BoardInvariantsHold(answers, layout)) << "level " << level.level;
      EXPECT_FALSE(layout.DistanceRuleWaived) << "level " << level.level;
      EXPECT_EQ(FindCrossTrace(layout), std::nullopt) << "level " << level.level << " seed " << seed;
    }
  }
}

}  // namespace
