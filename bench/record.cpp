// Saving (serialising) and loading (parse + validate) a level record, for a typical record
// and for a large one far beyond any catalogue level.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "storage/AnswerColors.h"
#include "puzzle/BoardGenerator.h"
#include "puzzle/LevelHistoryJson.h"
#include "puzzle/LevelHistoryReader.h"

namespace {

// Builds a synthetic level with a half-played record, then times turning that record into text and
// reading the text back. MakeRecord fills all three members from the same answers, so the text can
// be checked against the level it belongs to. Typical and Large each build their fixture on first
// use and keep it, and the two benchmarks receive them as function pointers, so the building stays
// outside the timed loops.
struct Fixture {
  PuzzleLevel level;
  LevelHistory history;
  std::string text;
};

// A record in mid-play: half the answers found and coloured, a hint running, extra words.
Fixture MakeRecord(int words, int length) {
  spdlog::set_level(spdlog::level::off);
  engine::Random::Seed(5);
  static const std::string kLetters = "EAIOTNSRLDCMPHGBYFWK";
  std::vector<std::string> answers;
  for (int w = 0; w < words; ++w) {
    std::string word;
    // The index is plain arithmetic, so the words are the same on every run: w = 1, i = 2 gives 7
    // + 6 + 2 = 15, the letter B. With 20 letters to choose from, words 0 and 20 get the same
    // stem.
    for (int i = 0; i < length; ++i) word += kLetters[(w * 7 + i * 3 + w * i) % kLetters.size()];
    // The two-letter ending keeps words with equal stems apart: word 0 ends in AA, word 20 in UA
    // and word 27 in BB. It also makes each word two letters longer than asked, so 30 words of 10
    // become 30 x 12 = 360 cells.
    word += static_cast<char>('A' + w % 26);
    word += static_cast<char>('A' + w / 26);
    answers.push_back(word);
  }
  Fixture f;
  f.level = PuzzleLevel{41, "Benchmark", ""};
  f.level.SetAnswerList(answers);
  const BoardLayout layout = BoardGenerator().CalCellShape(f.level.GetAnswerList());
  f.history = LevelHistory(41);
  f.history.LetterDataDict = layout.Cells;
  f.history.Row = layout.RowSize;
  f.history.Col = layout.ColumnSize;
  f.history.ColorList = GetRandomColor(words);
  int found = 0;
  for (auto& [word, cells] : f.history.LetterDataDict) {
    // Stops once half are found, rounding up: 6 words give 3 and 5 words also give 3.
    if (found * 2 >= words) break;
    f.history.AnswerList.push_back(word);
    for (LetterData& cell : cells) {
      cell.State = LetterState::ZadaShow;
      cell.ColorStr = f.history.ColorList[found] + "FF";
    }
    ++found;
  }
  for (int e = 0; e < 40; ++e) f.history.ExtraList.push_back("EXTRA" + std::to_string(e));
  f.history.CurHintLetterAnswer = f.history.LetterDataDict.Keys().back();
  f.history.LuckyPlatePos = f.history.LetterDataDict.Keys().front() + "/2";
  // Has to come last, so that the text holds every field set above.
  f.text = SerializeLevelHistory(f.history);
  return f;
}

const Fixture& Typical() {
  static const Fixture f = MakeRecord(6, 6);  // about a catalogue level's size
  return f;
}
const Fixture& Large() {
  static const Fixture f = MakeRecord(30, 10);  // 360 cells
  return f;
}

void BM_SaveRecord(benchmark::State& state, const Fixture& (*fixture)()) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(SerializeLevelHistory(f.history));
  state.counters["bytes"] = static_cast<double>(f.text.size());
}

void BM_LoadRecord(benchmark::State& state, const Fixture& (*fixture)()) {
  const Fixture& f = fixture();
  // Checked once before timing, since a rejected record would otherwise be measured as a quick
  // load. After the error the loop below runs no iterations.
  if (!ReadLevelHistory(f.text, f.level)) state.SkipWithError("record does not read back");
  for (auto _ : state) benchmark::DoNotOptimize(ReadLevelHistory(f.text, f.level));
  state.counters["bytes"] = static_cast<double>(f.text.size());
}

BENCHMARK_CAPTURE(BM_SaveRecord, typical, Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveRecord, large, Large)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadRecord, typical, Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadRecord, large, Large)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
