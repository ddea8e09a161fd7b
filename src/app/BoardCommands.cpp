/*
 * Registers two automation commands that generate a level's board from its answers and then either
 * check it or log it. Both first go through FindLevel, which answers Pending until the level
 * catalogue is there, and both keep their deadline in a static variable because it must last from
 * one call to the next. The checking command fails with the first fault BoardProblem reports; the
 * printing one logs the rows from BoardRows without checking the layout.
 */
#include "app/BoardCommands.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Automation.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "puzzle/BoardGenerator.h"
#include "storage/DataManager.h"
#include "core/WordText.h"
#include "storage/PlayerDataModule.h"

using engine::Automation::CommandResult;

namespace {

// The catalogue loads asynchronously at start-up; a command waits this long for it.
constexpr long kCatalogueWaitFrames = 600;

// Accepts only text that is a number to its last character: "12" gives 12, while "12a", "+5", an
// empty string and a value too big for int give nullopt. "-3" does parse and is left to the
// catalogue lookup.
std::optional<int> ParseLevel(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Where(const LetterData& cell) {
  return cell.Answer + " at " + std::to_string(cell.Row) + "," + std::to_string(cell.Col);
}

// Why the layout is not a sound board for `answers`; empty when it is.
std::string BoardProblem(const std::vector<std::string>& answers, const BoardLayout& layout) {
  // Maps each taken cell to the letter that took it first. The pointers lead into layout.Cells, so
  // they hold only as long as the layout does.
  std::map<std::pair<int, int>, const LetterData*> board;
  for (const std::string& answer : answers) {
    const std::vector<LetterData>* cells = layout.Cells.Find(answer);
    if (!cells) return answer + " is not on the board";
    // Letters are counted in UTF-16 units, one per cell. An answer that cannot be converted counts
    // as having none, so any cells it has are reported as a wrong count.
    const std::u16string units = WordText::ToUtf16(answer).value_or(u"");
    if (cells->size() != units.size()) {
      return answer + " has " + std::to_string(cells->size()) + " cells for " + std::to_string(units.size()) + " letters";
    }
    for (size_t i = 0; i < cells->size(); ++i) {
      const LetterData& cell = (*cells)[i];
      if (cell.Letter != units[i] || cell.Answer != answer) return Where(cell) + " holds the wrong letter";
      if (cell.Row < 0 || cell.Row >= layout.RowSize || cell.Col < 0 || cell.Col >= layout.ColumnSize) {
        return Where(cell) + " is outside the " + std::to_string(layout.RowSize) + "x" +
               std::to_string(layout.ColumnSize) + " board";
      }
      // Row and column distances must add up to exactly 1: from 2,3 to 2,4 is a step, but 3,4
      // gives 2 and staying on 2,3 gives 0.
      if (i > 0 && std::abs(cell.Row - (*cells)[i - 1].Row) + std::abs(cell.Col - (*cells)[i - 1].Col) != 1) {
        return Where(cell) + " is not orthogonally next to the letter before it";
      }
      // emplace leaves an existing entry alone, so the lookup below names the earlier owner.
      // Answers may therefore not cross, and an answer listed twice is reported as sharing with
      // itself.
      if (!board.emplace(std::pair{cell.Row, cell.Col}, &cell).second) {
        return Where(cell) + " shares its cell with " + board[{cell.Row, cell.Col}]->Answer;
      }
    }
  }
  if (layout.Cells.size() != answers.size()) return "the board holds words that are not answers";
  // Has to come before the search below, which starts from board.begin().
  if (board.empty()) return answers.empty() ? "" : "the board is empty";

  std::set<int> rows, cols;
  for (const auto& entry : board) {
    rows.insert(entry.first.first);
    cols.insert(entry.first.second);
  }
  // All indices are already known to be in range, so equal counts mean that no row or column is
  // unused. A board 4 rows high with nothing in row 2 uses only 3 and is refused.
  if (static_cast<int>(rows.size()) != layout.RowSize || static_cast<int>(cols.size()) != layout.ColumnSize) {
    return "the board is not cropped: " + std::to_string(rows.size()) + " rows and " + std::to_string(cols.size()) +
           " columns used of " + std::to_string(layout.RowSize) + "x" + std::to_string(layout.ColumnSize);
  }

  // Floods outwards from the first cell through its four neighbours; cells it cannot reach belong
  // to a separate group.
  std::set<std::pair<int, int>> seen{board.begin()->first};
  std::queue<std::pair<int, int>> open;
  open.push(board.begin()->first);
  while (!open.empty()) {
    const std::pair<int, int> at = open.front();
    open.pop();
    for (const std::pair<int, int>& next : {std::pair{at.first - 1, at.second}, std::pair{at.first + 1, at.second},
                                           std::pair{at.first, at.second - 1}, std::pair{at.first, at.second + 1}}) {
      // Marking a cell as seen when it is queued, not when it is taken out, keeps it from being
      // queued twice.
      if (board.count(next) && seen.insert(next).second) open.push(next);
    }
  }
  if (seen.size() != board.size()) return "the board falls apart into separate groups";
  return "";
}

// Draws one string per row, with a dot for each empty cell. Cells outside the board are dropped,
// which keeps the writes within the grid even for a layout that BoardProblem would refuse.
std::vector<std::string> BoardRows(const BoardLayout& layout) {
  std::vector<std::u16string> grid(static_cast<size_t>(layout.RowSize), std::u16string(static_cast<size_t>(layout.ColumnSize), u'.'));
  for (const auto& entry : layout.Cells) {
    for (const LetterData& cell : entry.second) {
      if (cell.Row >= 0 && cell.Row < layout.RowSize && cell.Col >= 0 && cell.Col < layout.ColumnSize) {
        grid[static_cast<size_t>(cell.Row)][static_cast<size_t>(cell.Col)] = cell.Letter;
      }
    }
  }
  std::vector<std::string> rows;
  for (const std::u16string& row : grid) rows.push_back(WordText::ToUtf8(row));
  return rows;
}

// Finds the level once the catalogue is there: Pending while it loads, Failed when it never
// comes or has no such level.
CommandResult FindLevel(int number, bool firstCall, long& deadline, const PuzzleLevel*& level) {
  // Counted in frames: a first call at frame 100 gives up at frame 700. The deadline is looked at
  // only while the catalogue is absent, so one that has loaded is used however late it is.
  if (firstCall) deadline = engine::Time::frameCount() + kCatalogueWaitFrames;
  if (!DataManager::Instance || !DataManager::Instance->LevelList) {
    if (engine::Time::frameCount() >= deadline) return CommandResult::Fail("the level catalogue did not load");
    return CommandResult::Pending();
  }
  level = DataManager::Instance->GetPuzzleLevel(number);
  if (!level) return CommandResult::Fail("no level " + std::to_string(number) + " in the catalogue");
  return CommandResult::Ok();
}

}  // namespace

void RegisterBoardCommands() {
  engine::Automation::RegisterCommand(
      "expect board-valid", [](const std::vector<std::string>& args, const std::string&, bool firstCall) {
        static long deadline = 0;
        std::optional<int> number;
        if (args.empty()) {
          // Without an argument the player's current level is checked.
          number = PlayerDataModule::Instance().CurrentLevel();
        } else {
          number = ParseLevel(args[0]);
          if (!number) return CommandResult::Fail("expect board-valid needs a level number, not " + args[0]);
        }
        const PuzzleLevel* level = nullptr;
        CommandResult found = FindLevel(*number, firstCall, deadline, level);
        // Hands on Pending as well as failure; level is set only once the result is Done.
        if (found.kind != CommandResult::Kind::Done) return found;
        const std::vector<std::string> answers = level->GetAnswerList();
        const BoardLayout layout = BoardGenerator().CalCellShape(answers);
        const std::string problem = BoardProblem(answers, layout);
        if (!problem.empty()) return CommandResult::Fail("board of level " + std::to_string(*number) + ": " + problem);
        engine::Log::Info("board of level {} is valid ({}x{}, {} answers)", *number, layout.RowSize, layout.ColumnSize,
                          answers.size());
        return CommandResult::Ok();
      });

  engine::Automation::RegisterCommand("board", [](const std::vector<std::string>& args, const std::string&, bool firstCall) {
    static long deadline = 0;
    // A missing argument and an unreadable one both become nullopt and share one message.
    const std::optional<int> number = args.empty() ? std::nullopt : ParseLevel(args[0]);
    if (!number) return CommandResult::Fail("board needs a level number");
    const PuzzleLevel* level = nullptr;
    CommandResult found = FindLevel(*number, firstCall, deadline, level);
    if (found.kind != CommandResult::Kind::Done) return found;
    const BoardLayout layout = BoardGenerator().CalCellShape(level->GetAnswerList());
    engine::Log::Info("board of level {} ({}x{}):", *number, layout.RowSize, layout.ColumnSize);
    for (const std::string& row : BoardRows(layout)) engine::Log::Info("  {}", row);
    return CommandResult::Ok();
  });
}
