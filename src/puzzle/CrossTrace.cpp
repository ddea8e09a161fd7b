/*
 * Looks for an answer that can be spelled on the board along a path the layout should not offer.
 * The letters are first laid on a flat grid, then a depth-first search walks up, left, down and
 * right from every square holding an answer's first letter. The current path and its used squares
 * are shared by the whole recursion and undone on the way back. Each complete path is judged, and
 * the first one not allowed ends the search.
 */
#include "puzzle/CrossTrace.h"

#include <algorithm>

#include "puzzle/BoardGenerator.h"

namespace {

constexpr int32_t kStepRow[4] = {-1, 0, 1, 0};
constexpr int32_t kStepCol[4] = {0, -1, 0, 1};

class Search {
 public:
  // Squares without a letter stay 0. Each square indexes the board directly, so it must lie within
  // rows * columns. The words are kept by reference and must outlive the search.
  Search(const std::vector<PlacedWord>& words, int32_t rows, int32_t columns)
      : m_Words(words), m_Rows(rows), m_Columns(columns), m_Board(static_cast<size_t>(rows) * columns, 0),
        m_Used(m_Board.size(), false) {
    for (const PlacedWord& word : words)
      for (size_t i = 0; i < word.squares.size() && i < word.letters.size(); ++i)
        m_Board[static_cast<size_t>(word.squares[i])] = word.letters[i];
  }

  bool CanBeTracedElsewhere(size_t index) {
    m_Index = index;
    const std::u16string& letters = m_Words[index].letters;
    if (letters.empty()) return false;
    for (int32_t square = 0; square < static_cast<int32_t>(m_Board.size()); ++square) {
      if (m_Board[square] != letters[0]) continue;
      m_Path.assign(1, square);
      m_Used[square] = true;
      const bool found = Extend();
      m_Used[square] = false;
      if (found) return true;
    }
    return false;
  }

 private:
  // Grows m_Path by the word's next letter; true once a complete path is a layout-made trace.
  bool Extend() {
    const std::u16string& letters = m_Words[m_Index].letters;
    // An allowed trace returns false, so the search backtracks and tries other paths.
    if (m_Path.size() == letters.size()) return !Allowed();
    const int32_t at = m_Path.back();
    const int32_t row = at / m_Columns, col = at % m_Columns;
    for (int d = 0; d < 4; ++d) {
      const int32_t r = row + kStepRow[d], c = col + kStepCol[d];
      // Checking the column as well stops a step from wrapping between rows: with 5 columns, going
      // left from square 5 gives column -1, not square 4.
      if (r < 0 || r >= m_Rows || c < 0 || c >= m_Columns) continue;
      const int32_t next = r * m_Columns + c;
      if (m_Used[next] || m_Board[next] != letters[m_Path.size()]) continue;
      m_Path.push_back(next);
      m_Used[next] = true;
      const bool found = Extend();
      // Undone before the result is checked, so the marks are clear whichever way the call
      // returns.
      m_Used[next] = false;
      m_Path.pop_back();
      if (found) return true;
    }
    return false;
  }

  // A trace over the answer's own cells only, or along a run of one other answer's chain.
  bool Allowed() const {
    const std::vector<int32_t>& own = m_Words[m_Index].squares;
    const auto inOwn = [&](int32_t square) { return std::find(own.begin(), own.end(), square) != own.end(); };
    // Order does not matter here: a palindrome read backwards over its own squares passes.
    if (std::all_of(m_Path.begin(), m_Path.end(), inOwn)) return true;
    for (size_t w = 0; w < m_Words.size(); ++w) {
      if (w != m_Index && IsRunOf(m_Words[w].squares)) return true;
    }
    return false;
  }

  // The path must be an unbroken run of the chain in either direction: in {3, 4, 5, 6}, the path
  // {5, 4} matches when reversed.
  bool IsRunOf(const std::vector<int32_t>& chain) const {
    if (chain.size() < m_Path.size()) return false;
    const auto forward = std::search(chain.begin(), chain.end(), m_Path.begin(), m_Path.end());
    if (forward != chain.end()) return true;
    return std::search(chain.begin(), chain.end(), m_Path.rbegin(), m_Path.rend()) != chain.end();
  }

  const std::vector<PlacedWord>& m_Words;
  int32_t m_Rows, m_Columns;
  std::vector<char16_t> m_Board;
  // Initialised from m_Board's size, so it must stay declared after it.
  std::vector<bool> m_Used;
  std::vector<int32_t> m_Path;
  size_t m_Index = 0;
};

}  // namespace

std::optional<size_t> FindCrossTrace(const std::vector<PlacedWord>& words, int32_t rows, int32_t columns) {
  // A negative row count would become a huge unsigned board size.
  if (rows <= 0 || columns <= 0) return std::nullopt;
  Search search(words, rows, columns);
  for (size_t i = 0; i < words.size(); ++i)
    if (search.CanBeTracedElsewhere(i)) return i;
  return std::nullopt;
}

// Flattens each cell to a square number: with 5 columns, row 2, column 3 becomes 13. The result
// counts answers in the iteration order of layout.Cells.
std::optional<size_t> FindCrossTrace(const BoardLayout& layout) {
  std::vector<PlacedWord> words;
  for (const auto& [answer, cells] : layout.Cells) {
    PlacedWord word;
    for (const LetterData& cell : cells) {
      word.letters += cell.Letter;
      word.squares.push_back(cell.Row * layout.ColumnSize + cell.Col);
    }
    words.push_back(std::move(word));
  }
  return FindCrossTrace(words, layout.RowSize, layout.ColumnSize);
}
