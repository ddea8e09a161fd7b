// Board generation time per level: every catalogue level (or, without a catalogue, a
// synthetic set of 3 to 8 words of up to 60 letters), reporting the median and the worst board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "puzzle/BoardGenerator.h"
#include "puzzle/CrossTrace.h"
#include "storage/LevelListLoader.h"

namespace {

// Times BoardGenerator::CalCellShape on sets of answer words and publishes per-board figures as
// counters. AnswerSets picks the word lists once per process, and SyntheticSets supplies them when
// no catalogue can be loaded. RunSets holds the loop that two of the benchmarks share; the other
// two run their own, one over 20 seeds and one on a single level. Each benchmark seeds
// engine::Random itself, so random state left by an earlier benchmark does not carry over.
std::vector<std::vector<std::string>> SyntheticSets() {
  static const std::string kLetters = "EEEEAAAIIOOUTTNNSSRRLLDCMPHGBYFWK";
  // A fixed seed gives the same sets on every run with the same standard library; the
  // distributions may draw differently under another one.
  std::mt19937 rng(1234);
  std::vector<std::vector<std::string>> sets;
  for (int n = 0; n < 1000; ++n) {
    const int words = std::uniform_int_distribution<int>(3, 8)(rng);
    std::vector<std::string> set;
    size_t total = 0;
    while (static_cast<int>(set.size()) < words) {
      const int length = std::uniform_int_distribution<int>(3, 10)(rng);
      // A draw that would pass 60 letters ends the set, even if a shorter word would still fit: at
      // 52 letters a 9 gives 61 and stops. Five words hold at most 50 letters, so the sixth always
      // fits and a set never ends below its minimum of three.
      if (total + length > 60) break;
      std::string word;
      for (int i = 0; i < length; ++i) word += kLetters[rng() % kLetters.size()];
      // A repeated word is drawn again with a new length. The total grows only after this check,
      // so a rejected word uses up none of the 60 letters.
      if (std::find(set.begin(), set.end(), word) != set.end()) continue;
      total += word.size();
      set.push_back(word);
    }
    sets.push_back(set);
  }
  return sets;
}

const std::vector<std::vector<std::string>>& AnswerSets(bool& fromCatalogue) {
  // Kept static beside the sets because the lambda below runs only on the first call; later
  // callers still need to learn which source was chosen.
  static bool catalogue = false;
  static const auto sets = [] {
    const auto file = engine::Paths::Resource("Level/level_data");
    if (std::filesystem::exists(file)) {
      // A file that exists but does not load, or lists no levels, falls through to the synthetic
      // sets. The result is therefore never empty, which the median and largest-level code relies
      // on.
      if (const auto list = LoadLevelList(file); list && !list->PuzzleLevelList.empty()) {
        catalogue = true;
        std::vector<std::vector<std::string>> out;
        for (const PuzzleLevel& level : list->PuzzleLevelList) out.push_back(level.GetAnswerList());
        return out;
      }
    }
    return SyntheticSets();
  }();
  fromCatalogue = catalogue;
  return sets;
}

// One iteration lays out every answer set once; the counters give per-board figures.
void RunSets(benchmark::State& state, const std::vector<std::vector<std::string>>& sets) {
  spdlog::set_level(spdlog::level::off);
  std::vector<double> micros;
  // Room for eight passes. The benchmarks that come here run three, so 1000 sets fill 3000 of 8000
  // slots and no reallocation lands inside the loop.
  micros.reserve(sets.size() * 8);
  engine::Random::Seed(99);
  const BoardGenerator generator;
  for (auto _ : state) {
    for (const auto& answers : sets) {
      const auto start = std::chrono::steady_clock::now();
      BoardLayout layout = generator.CalCellShape(answers);
      // The clock stops before the layout is handed to DoNotOptimize and the sample is stored, so
      // neither counts towards a board's time.
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(layout);
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["boards"] = static_cast<double>(micros.size());
  // These picks need the sorted order. With 3000 samples the median is index 1500 and the 99th
  // percentile index 2970.
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["worst_us"] = micros.back();
  state.SetItemsProcessed(static_cast<int64_t>(micros.size()));
}

// The catalogue when it is packaged, otherwise the synthetic sets.
void BM_GenerateEveryLevel(benchmark::State& state) {
  bool fromCatalogue = false;
  const auto& sets = AnswerSets(fromCatalogue);
  RunSets(state, sets);
  // Tells the reader which input was measured, since figures from the two sources are not
  // comparable.
  state.counters["catalogue"] = fromCatalogue ? 1 : 0;
}
BENCHMARK(BM_GenerateEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateSyntheticSets(benchmark::State& state) {
  static const auto sets = SyntheticSets();
  RunSets(state, sets);
}
BENCHMARK(BM_GenerateSyntheticSets)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every answer set laid out with 20 seeds: boards whose layout lets an answer be traced over
// another one (should be none), boards that had to drop the distance rule, and the times.
void BM_FairBoardsTwentySeeds(benchmark::State& state) {
  spdlog::set_level(spdlog::level::off);
  bool fromCatalogue = false;
  const auto& sets = AnswerSets(fromCatalogue);
  std::vector<double> micros;
  int crossed = 0, waived = 0;
  for (auto _ : state) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
      // Reseeding before each pass over the sets makes a pass repeatable from its seed alone.
      engine::Random::Seed(seed);
      for (const auto& answers : sets) {
        const auto start = std::chrono::steady_clock::now();
        // The generator is constructed inside the timed span here, whereas RunSets builds one
        // beforehand and reuses it.
        const BoardLayout layout = BoardGenerator().CalCellShape(answers);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        // The search for crossed traces runs after the sample is taken, so it adds to the
        // benchmark's own time but not to median_us or worst_us.
        crossed += FindCrossTrace(layout).has_value();
        waived += layout.DistanceRuleWaived;
      }
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["boards"] = static_cast<double>(micros.size());
  state.counters["cross_traced"] = crossed;
  state.counters["waived"] = waived;
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["worst_us"] = micros.back();
}
// One iteration is already 20 passes: 1000 sets make 20000 boards. A second would also double the
// two totals, which are not averaged.
BENCHMARK(BM_FairBoardsTwentySeeds)->Unit(benchmark::kMillisecond)->Iterations(1);

// The largest catalogue level on its own, for a stable single-board figure.
void BM_GenerateLargestLevel(benchmark::State& state) {
  spdlog::set_level(spdlog::level::off);
  bool fromCatalogue = false;
  const auto& sets = AnswerSets(fromCatalogue);
  // Size is the sum of the word lengths, so CAT and HORSE count as 3 + 5 = 8.
  const auto letters = [](const std::vector<std::string>& set) {
    size_t n = 0;
    for (const auto& w : set) n += w.size();
    return n;
  };
  // Of several sets with equal totals, the first is taken.
  const auto largest = *std::max_element(sets.begin(), sets.end(), [&](const auto& a, const auto& b) {
    return letters(a) < letters(b);
  });
  engine::Random::Seed(7);
  const BoardGenerator generator;
  for (auto _ : state) benchmark::DoNotOptimize(generator.CalCellShape(largest));
  state.counters["letters"] = static_cast<double>(letters(largest));
}
BENCHMARK(BM_GenerateLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
