#include "puzzle/BoardGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "core/WordText.h"
#include "puzzle/CrossTrace.h"

namespace {

using Direction = BoardGenerator::Direction;

constexpr int kMaxStartAttempts = 1000;
// A layout that lets an answer be traced over another answer is laid out again, up to this many
// times per board size; the last one is then kept (the distance rule stays, the board stays small).
constexpr int kMaxCrossTraceRetries = 30;
// Fillings a board size gets once the words have fitted on it, before it grows after all.
constexpr int kMaxFillingsOnFittedSize = 120;

constexpr int32_t kStepRow[4] = {-1, 0, 1, 0};  // Up, Left, Down, Right
constexpr int32_t kStepCol[4] = {0, -1, 0, 1};

bool LogsInfo() { return spdlog::default_logger_raw()->should_log(spdlog::level::info); }

struct Word {
  std::string text;
  std::u16string units;
};

// A new random order for the words of equal length; longer words still go first.
void ShuffleEquallyLong(const std::vector<Word>& words, std::vector<size_t>& order,
                        const BoardGenerator::RandomRange& random) {
  for (size_t begin = 0; begin < order.size();) {
    size_t end = begin + 1;
    while (end < order.size() && words[order[end]].units.size() == words[order[begin]].units.size()) ++end;
    for (size_t i = end - 1; i > begin; --i) std::swap(order[i], order[begin + random(0, static_cast<int>(i - begin + 1))]);
    begin = end;
  }
}

// Shifts every cell so the letters' bounding box starts at row 0 / column 0.
void FormatCellArray(const BoardGenerator::Grid& grid, LetterDataMap& cells, int32_t& rowSize,
                     int32_t& columnSize) {
  std::vector<bool> rowUsed(grid.rows, false);
  std::vector<bool> colUsed(grid.cols, false);
  for (int32_t r = 0; r < grid.rows; ++r) {
    for (int32_t c = 0; c < grid.cols; ++c) {
      if (grid.At(r, c) != 0) rowUsed[r] = colUsed[c] = true;
    }
  }
  const auto unused = [](const std::vector<bool>& used) {
    return static_cast<int32_t>(std::count(used.begin(), used.end(), false));
  };
  const auto leading = [](const std::vector<bool>& used) {
    return static_cast<int32_t>(std::find(used.begin(), used.end(), true) - used.begin());
  };
  rowSize = grid.rows - unused(rowUsed);
  columnSize = grid.cols - unused(colUsed);
  const int32_t top = leading(rowUsed);
  const int32_t left = leading(colUsed);
  if (top == 0 && left == 0) return;
  for (auto& [word, letters] : cells) {
    for (LetterData& cell : letters) {
      cell.Row -= top;
      cell.Col -= left;
    }
  }
}

// The same-letter rule, with the word's own cells given by `isOwn(row, col)`.
template <typename IsOwn>
bool ValidCellFor(int32_t row, int32_t col, const BoardGenerator::Grid& grid, int32_t letter,
                  const IsOwn& isOwn) {
  // Such a cell would share an orthogonal neighbour with (row, col), giving the player a
  // second way to trace a word through either copy of the letter.
  const auto clashes = [&](int32_t r, int32_t c) {
    return grid.OnBoard(r, c) && grid.At(r, c) == letter && !isOwn(r, c);
  };
  static constexpr int32_t kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (const auto& d : kDiagonal) {
    if (clashes(row + d[0], col + d[1])) {
      engine::Log::Info("stop to fill for multi answer");
      return false;
    }
  }
  static constexpr int32_t kStraight[4][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
  for (const auto& d : kStraight) {
    if (clashes(row + d[0], col + d[1])) {
      engine::Log::Info("stop to fill for multi answer 2");
      return false;
    }
  }
  return true;
}

}  // namespace

// The state of one CalCellShape call: the board being filled, and for the word being placed
// its path and the squares recorded for its letters. Buffers are reused across attempts.
class BoardGenerator::Filling {
 public:
  Filling(const RandomRange& random, int32_t size) : random_(random), grid_(size, size) {}

  const Grid& grid() const { return grid_; }
  void Reset(int32_t rows, int32_t cols) {
    grid_ = Grid(rows, cols);
    positions_.clear();
  }
  void WaiveDistanceRule() { waived_ = true; }
  bool Waived() const { return waived_; }

  // Square index of each letter of the word kept under `slot` in the last filling.
  const std::vector<int32_t>& Positions(size_t slot) const { return positions_[slot]; }

  // Places `word` (kept under `slot`); every word but the first must start next to a letter.
  bool PlaceWord(const Word& word, size_t slot, bool first) {
    engine::Log::Info("fill word : {}", word.text);
    if (positions_.size() <= slot) positions_.resize(slot + 1);
    tried_.assign(grid_.cells.size(), false);
    for (int attempt = 0; attempt < kMaxStartAttempts; ++attempt) {
      // The untried empty squares, rows top to bottom, columns left to right.
      candidates_.clear();
      for (int32_t square = 0; square < static_cast<int32_t>(grid_.cells.size()); ++square) {
        if (grid_.cells[square] == 0 && !tried_[square]) candidates_.push_back(square);
      }
      engine::Log::Info("try {} time empty = {}", attempt, candidates_.size());
      if (candidates_.empty()) {
        engine::Log::Info("empty cell list");
        return false;
      }
      const int32_t start = candidates_[random_(0, static_cast<int>(candidates_.size()))];
      const int32_t row = start / grid_.cols;
      const int32_t col = start % grid_.cols;
      engine::Log::Info("{},{}", row, col);
      tried_[start] = true;
      if (!first) {
        if (!TouchesLetter(row, col)) {
          engine::Log::Info("stop to fill for continuous");
          continue;
        }
        if (!Accepts(row, col, word.units[0], nullptr)) continue;
      }
      if (GrowPath(word, row, col, positions_[slot])) {
        engine::Log::Info("fill success");
        if (LogsInfo()) engine::Log::Info("{}", DrawAllCells(grid_));
        return true;
      }
    }
    // Only reachable on boards of more than a thousand cells; treated like running out of
    // start cells so every word still ends with a complete path.
    return false;
  }

 private:
  struct Step {
    int32_t row = 0;
    int32_t col = 0;
    std::array<Direction, 4> left{};  // directions already taken from here, in order
    int count = 0;

    bool HasLeft(Direction d) const { return std::find(left.begin(), left.begin() + count, d) != left.begin() + count; }
  };

  bool TouchesLetter(int32_t row, int32_t col) const {
    for (int d = 0; d < 4; ++d) {
      const int32_t r = row + kStepRow[d];
      const int32_t c = col + kStepCol[d];
      if (grid_.OnBoard(r, c) && grid_.At(r, c) != 0) return true;
    }
    return false;
  }

  bool Accepts(int32_t r, int32_t c, char16_t letter, const std::vector<int32_t>* own) const {
    if (waived_) return true;
    return ValidCellFor(r, c, grid_, letter, [&](int32_t orow, int32_t ocol) {
      if (!own) return false;
      const int32_t square = orow * grid_.cols + ocol;
      return std::find(own->begin(), own->end(), square) != own->end();
    });
  }

  // Recording letter i: a new attempt (i = 0) starts with no letters recorded; a square left
  // by back-tracking stays recorded until its letter is placed elsewhere, as before.
  void PlaceLetter(const Word& word, size_t i, int32_t r, int32_t c, std::vector<int32_t>& own) {
    if (i == 0) own.assign(word.units.size(), -1);
    own[i] = r * grid_.cols + c;
    grid_.At(r, c) = word.units[i];
    if (path_.size() == i) path_.push_back(Step{r, c, {}, 0});
  }

  // Walks from the start: straight on until blocked, back-tracking to turn in rotation order.
  bool GrowPath(const Word& word, int32_t row, int32_t col, std::vector<int32_t>& own) {
    path_.clear();
    PlaceLetter(word, 0, row, col, own);
    bool firstDecision = true;
    size_t i = 0;
    while (i + 1 < word.units.size()) {
      Step& here = path_[i];
      Direction candidate;
      if (here.count > 0) {
        candidate = GetNextDirection(here.left[here.count - 1]);
      } else if (firstDecision) {
        candidate = static_cast<Direction>(random_(0, 4));
      } else {
        candidate = path_[i - 1].left[path_[i - 1].count - 1];
      }
      firstDecision = false;
      const auto d = static_cast<int>(candidate);
      const int32_t r = here.row + kStepRow[d];
      const int32_t c = here.col + kStepCol[d];
      if (!here.HasLeft(candidate) && grid_.OnBoard(r, c) && grid_.At(r, c) == 0 &&
          Accepts(r, c, word.units[i + 1], &own)) {
        here.left[here.count++] = candidate;
        PlaceLetter(word, i + 1, r, c, own);
        ++i;
        continue;
      }
      grid_.At(here.row, here.col) = 0;
      path_.pop_back();
      if (i == 0) return false;
      --i;
      PlaceLetter(word, i, path_[i].row, path_[i].col, own);
    }
    return true;
  }

  const RandomRange& random_;
  Grid grid_;
  std::vector<std::vector<int32_t>> positions_;
  std::vector<Step> path_;
  std::vector<int32_t> candidates_;
  std::vector<bool> tried_;
  bool waived_ = false;
};

std::string BoardGenerator::IntVector2::ToString() const {
  return "x = " + std::to_string(x) + ", y = " + std::to_string(y);
}

BoardGenerator::BoardGenerator()
    : random_([](int min, int maxExclusive) { return engine::Random::Range(min, maxExclusive); }) {}

BoardGenerator::BoardGenerator(RandomRange random) : random_(std::move(random)) {}

int32_t BoardGenerator::StartSize(int64_t letterCount) {
  auto n = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(letterCount))));
  while (n * n < letterCount) ++n;  // guards the floating-point root
  while (n > 0 && (n - 1) * (n - 1) >= letterCount) --n;
  if (n * n == letterCount) ++n;
  return static_cast<int32_t>(n);
}

int BoardGenerator::RegenerationAllowance(int64_t letterCount) {
  if (letterCount <= 30) return 2;
  if (letterCount <= 60) return 1;
  return 0;
}

BoardLayout BoardGenerator::CalCellShape(std::vector<std::string> answers) const {
  std::vector<Word> words;
  int64_t letterCount = 0;
  size_t longest = 0;
  for (std::string& text : answers) {
    auto units = WordText::ToUtf16(text);
    if (!units) {
      units.emplace();
      for (const char byte : text) units->push_back(static_cast<unsigned char>(byte));
    }
    const bool repeated = std::any_of(words.begin(), words.end(),
                                      [&](const Word& w) { return w.text == text; });
    // A NUL letter would read as an empty square.
    const bool hasNul = units->find(u'\0') != std::u16string::npos;
    if (units->empty() || repeated || hasNul) continue;
    letterCount += static_cast<int64_t>(units->size());
    longest = std::max(longest, units->size());
    words.push_back(Word{std::move(text), std::move(*units)});
  }
  std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    return a.units.size() > b.units.size();
  });

  const int32_t startSize = StartSize(letterCount);
  const int allowance = RegenerationAllowance(letterCount);
  // Some answer sets can never satisfy the rule against second paths (AA and A: every square
  // next to AA is two steps from one of its A). Past this size the rule is given up rather
  // than growing for ever.
  const int64_t waiveAtSide = 2 * int64_t{startSize} + static_cast<int64_t>(longest);

  Filling filling(random_, startSize);
  int32_t rows = startSize;
  int32_t cols = startSize;
  int regenerations = 0;
  // Once the words have fitted on a size, but only with a trace over another answer, the size
  // is filled again before the board grows, equally long words in a new order each time: the
  // order alone can force such a trace (EEL placed after SEAL can only start next to its L).
  int fillingsAtSize = 0;
  int crossTraces = 0;
  std::vector<size_t> order(words.size());
  for (size_t j = 0; j < order.size(); ++j) order[j] = j;
  std::vector<PlacedWord> placedWords;
  while (!words.empty()) {
    ++fillingsAtSize;
    bool placed = true;
    for (size_t j = 0; j < words.size() && placed; ++j) placed = filling.PlaceWord(words[order[j]], order[j], j == 0);
    if (placed && !filling.Waived()) {
      placedWords.resize(words.size());
      for (size_t w = 0; w < words.size(); ++w) placedWords[w] = {words[w].units, filling.Positions(w)};
      if (const auto crossed = FindCrossTrace(placedWords, filling.grid().rows, filling.grid().cols)) {
        if (++crossTraces <= kMaxCrossTraceRetries) {
          engine::Log::Info("{} can be traced over another answer; laying out again", words[*crossed].text);
          ShuffleEquallyLong(words, order, random_);
          placed = false;
        } else {
          engine::Log::Info("{} can still be traced over another answer; keeping the layout", words[*crossed].text);
        }
      }
    }
    if (placed) break;
    const bool fitted = crossTraces > 0;
    if (fitted ? fillingsAtSize < kMaxFillingsOnFittedSize : regenerations < allowance) {
      if (!fitted) ++regenerations;
    } else {
      if (rows == cols) ++rows;
      else ++cols;
      regenerations = 0;
      fillingsAtSize = 0;
      crossTraces = 0;
      if (!filling.Waived() && std::max(rows, cols) > waiveAtSide) {
        engine::Log::Error("board for {} letters still unfilled at {}x{}; placing without the "
                           "second-path rule", letterCount, rows, cols);
        filling.WaiveDistanceRule();
      }
    }
    filling.Reset(rows, cols);
  }

  // Positions are kept by word, so the map's insertion order is the sorted order whatever order
  // the last filling placed them in.
  BoardLayout layout;
  for (size_t j = 0; j < words.size(); ++j) {
    const std::vector<int32_t>& squares = filling.Positions(j);
    std::vector<LetterData> letters;
    letters.reserve(squares.size());
    for (size_t i = 0; i < squares.size(); ++i) {
      letters.push_back(LetterData{words[j].units[i], words[j].text, LetterState::Normal,
                                   squares[i] / filling.grid().cols,
                                   squares[i] % filling.grid().cols, std::nullopt});
    }
    layout.Cells.Set(words[j].text, std::move(letters));
  }
  FormatCellArray(filling.grid(), layout.Cells, layout.RowSize, layout.ColumnSize);
  layout.DistanceRuleWaived = filling.Waived();
  return layout;
}

std::vector<BoardGenerator::IntVector2> BoardGenerator::GetAllEmptyCell(
    const Grid& grid, const std::vector<IntVector2>& excluded) {
  std::vector<bool> skip(grid.cells.size(), false);
  for (const IntVector2& cell : excluded) {
    if (grid.OnBoard(cell.x, cell.y)) skip[static_cast<size_t>(cell.x) * grid.cols + cell.y] = true;
  }
  std::vector<IntVector2> empty;
  for (int32_t r = 0; r < grid.rows; ++r) {
    for (int32_t c = 0; c < grid.cols; ++c) {
      if (grid.At(r, c) == 0 && !skip[static_cast<size_t>(r) * grid.cols + c]) {
        empty.push_back(IntVector2{r, c, {}});
      }
    }
  }
  return empty;
}

bool BoardGenerator::isSelfLetterCell(int32_t row, int32_t col, const OwnCells* own) {
  if (!own) return false;
  return std::any_of(own->begin(), own->end(), [&](const std::optional<LetterData>& cell) {
    return cell && cell->Row == row && cell->Col == col;
  });
}

bool BoardGenerator::IsValidCell(int32_t row, int32_t col, const Grid& grid, int32_t letter,
                                 const OwnCells* own) {
  return ValidCellFor(row, col, grid, letter,
                      [&](int32_t r, int32_t c) { return isSelfLetterCell(r, c, own); });
}

BoardGenerator::Direction BoardGenerator::GetNextDirection(Direction direction) {
  return direction == Direction::Right ? Direction::Up
                                       : static_cast<Direction>(static_cast<int32_t>(direction) + 1);
}

std::string BoardGenerator::DrawAllCells(const Grid& grid) {
  std::u16string text;
  text.reserve(static_cast<size_t>(grid.rows) * (grid.cols + 1));
  for (int32_t r = 0; r < grid.rows; ++r) {
    for (int32_t c = 0; c < grid.cols; ++c) {
      const int32_t value = grid.At(r, c);
      text += value == 0 ? u'*' : static_cast<char16_t>(value);
    }
    text += u'\n';
  }
  return WordText::ToUtf8(text);
}
