/*
 * Holds the record of the level being played and answers questions about it. Begin comes first,
 * taking over a saved record or making a new board. After that, each change edits the record in
 * memory and hands the whole of it to the save function. The hint methods only choose a target;
 * marking letters or remembering the hinted word is a separate call. PayProp is the exception
 * among the questions, as it spends the player's props or coins.
 */
#include "puzzle/LevelProgress.h"

#include <algorithm>

#include "puzzle/BoardGenerator.h"
#include "puzzle/GameColors.h"
#include "puzzle/LevelHistoryJson.h"
#include "puzzle/LevelHistoryReader.h"
#include "puzzle/LuckyPlate.h"
#include "storage/AnswerColors.h"
#include "storage/DictExtra.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"

int LevelProgress::PriceOf(PropType type) {
  switch (type) {
    case PropType::Shuffle: return ShufflePrice;
    case PropType::HintLetter: return HintLetterPrice;
    case PropType::HintZada: return HintZadaPrice;
  }
  // Reached only by a value outside the enum's listed cases.
  return HintZadaPrice;
}

// Only a pointer to the player data is kept, so that data must outlive this object.
LevelProgress::LevelProgress(PlayerDataModule& data, SaveFunction save) : m_Data(&data), m_Save(std::move(save)) {}

void LevelProgress::SaveToPreferences(const ::LevelHistory& history) {
  PlayerPrefsUtil::SetString(GameDefine::GameLevelHistory, SerializeLevelHistory(history));
}

std::optional<::LevelHistory> LevelProgress::LoadFromPreferences(const PuzzleLevel& level) {
  return ReadLevelHistory(PlayerPrefsUtil::GetString(GameDefine::GameLevelHistory), level);
}

// Stores empty text, which ReadLevelHistory treats as no record.
void LevelProgress::ClearPreferences() { PlayerPrefsUtil::SetString(GameDefine::GameLevelHistory, ""); }

void LevelProgress::Begin(const PuzzleLevel& level, std::optional<::LevelHistory> saved) {
  // A saved record is taken as it stands and not written again; checking it against the level is
  // the work of LoadFromPreferences.
  if (saved) {
    History = std::move(*saved);
    return;
  }
  History = ::LevelHistory(level.level);
  const BoardLayout layout = BoardGenerator().CalCellShape(level.GetAnswerList());
  History.LetterDataDict = layout.Cells;
  History.Row = layout.RowSize;
  History.Col = layout.ColumnSize;
  // One colour for each placed answer, the least that the validator accepts on the next load.
  History.ColorList = GetRandomColor(static_cast<int>(layout.Cells.size()));
  // Comes after the cells are in place, since it works on the record, and before the save, so that
  // the first stored text is complete.
  FindLuckyPlateCell(History, level, PlayerDataModule::CheckNeedLuckyPlate);
  Save();
}

void LevelProgress::Save() const {
  // Without a save function the changes stay in memory only.
  if (m_Save) m_Save(History);
}

// ---------------- changes ----------------

void LevelProgress::SaveLetter(const std::string& answer, int index, engine::Color colour) {
  auto* cells = History.LetterDataDict.Find(answer);
  // An unknown answer or an index outside the word changes nothing and saves nothing.
  if (!cells || index < 0 || index >= static_cast<int>(cells->size())) return;
  (*cells)[static_cast<size_t>(index)].State = LetterState::LetterShow;
  (*cells)[static_cast<size_t>(index)].ColorStr = GameColors::ToHex(colour);
  Save();
}

bool LevelProgress::SaveAnswer(const std::string& answer, engine::Color colour) {
  // A hint that pointed at this answer is over. It is cleared even if the answer was recorded
  // before, so that the next hint can choose another word.
  if (History.CurHintZadaAnswer == answer) History.CurHintZadaAnswer.clear();
  if (History.CurHintLetterAnswer == answer) History.CurHintLetterAnswer.clear();
  auto* cells = History.LetterDataDict.Find(answer);
  // The record lists each answer once, however it was found again.
  const bool recorded = cells && !IsFound(answer);
  if (recorded) {
    History.AnswerList.push_back(answer);
    const std::string hex = GameColors::ToHex(colour);
    for (LetterData& d : *cells) {
      d.State = LetterState::ZadaShow;
      d.ColorStr = hex;
    }
  }
  // Saves even when nothing was recorded, because a hint field may have been cleared above. The
  // result tells the caller whether the answer was new.
  Save();
  return recorded;
}

bool LevelProgress::SaveExtralZada(const std::string& word) {
  // Words are compared and stored in upper case, so "cat" after "CAT" is refused as a repeat.
  if (HasExtra(word)) return false;
  History.ExtraList.push_back(DictExtra::Upper(word));
  Save();
  return true;
}

bool LevelProgress::HasExtra(const std::string& word) const {
  const auto& extra = History.ExtraList;
  return std::find(extra.begin(), extra.end(), DictExtra::Upper(word)) != extra.end();
}

void LevelProgress::SetHintZadaAnswer(const std::string& answer) {
  History.CurHintZadaAnswer = answer;
  Save();
}

void LevelProgress::SetTipLetterColor(engine::Color colour) {
  // Recolours only the letters already revealed in the hinted word; hidden ones stay without a
  // colour. With no such word only the save is done.
  if (auto* cells = History.LetterDataDict.Find(History.CurHintLetterAnswer)) {
    const std::string hex = GameColors::ToHex(colour);
    for (LetterData& d : *cells)
      if (d.State == LetterState::LetterShow) d.ColorStr = hex;
  }
  Save();
}

void LevelProgress::ApplyLayout(const BoardLayout& layout) {
  History.Row = layout.RowSize;
  History.Col = layout.ColumnSize;
  // Only positions are taken from the new layout; letters, states and colours stay. An answer that
  // the layout lacks keeps its old squares.
  for (auto& [answer, cells] : History.LetterDataDict) {
    const auto* placed = layout.Cells.Find(answer);
    if (!placed) continue;
    for (size_t i = 0; i < cells.size() && i < placed->size(); ++i) {
      cells[i].Row = (*placed)[i].Row;
      cells[i].Col = (*placed)[i].Col;
    }
  }
  Save();
}

// ---------------- questions ----------------

std::vector<std::string> LevelProgress::GetNoAnswerList() const {
  // Follows the map's order, so an index into this list means the same word until another answer
  // is found.
  std::vector<std::string> list;
  for (const auto& entry : History.LetterDataDict)
    if (!IsFound(entry.first)) list.push_back(entry.first);
  return list;
}

bool LevelProgress::IsFound(const std::string& answer) const {
  const auto& found = History.AnswerList;
  return std::find(found.begin(), found.end(), answer) != found.end();
}

bool LevelProgress::IsComplete() const {
  const auto& dict = History.LetterDataDict;
  // Equal counts are enough together with the key test below, since SaveAnswer lists an answer
  // only once.
  if (History.AnswerList.size() != dict.size()) return false;
  return std::all_of(History.AnswerList.begin(), History.AnswerList.end(),
                     [&dict](const std::string& a) { return dict.Contains(a); });
}

engine::Color LevelProgress::NextAnswerColor(engine::Color fallback) const {
  const auto& colors = History.ColorList;
  if (colors.empty()) return fallback;
  // The number of answers found is the index of the next colour. With five colours, two found
  // gives entry 2, while seven found stays at the last, entry 4.
  const size_t i = std::min(History.AnswerList.size(), colors.size() - 1);
  return GameColors::Parse(colors[i], fallback);
}

LevelProgress::Payment LevelProgress::PayProp(PropType type) const {
  // An owned prop is used before coins are touched. Coins are taken only when they cover the
  // price, so Refused means that nothing was spent.
  if (m_Data->UseProp(type)) return Payment::Prop;
  const int price = PriceOf(type);
  if (m_Data->Coin() < price) return Payment::Refused;
  m_Data->UpdateMoney(-price, true);
  return Payment::Coins;
}

std::optional<std::string> LevelProgress::PickOpenAnswer(const Pick& pick) const {
  const std::vector<std::string> open = GetNoAnswerList();
  if (open.empty()) return std::nullopt;
  const int i = pick(static_cast<int>(open.size()));
  // `pick` gets the number of open answers and returns an index; a result outside the list gives
  // no target.
  if (i < 0 || i >= static_cast<int>(open.size())) return std::nullopt;
  return open[static_cast<size_t>(i)];
}

// A cell outside the board has no view to reveal it on.
bool LevelProgress::OnBoard(const LetterData& cell) const {
  return cell.Row >= 0 && cell.Col >= 0 && cell.Row < History.Row && cell.Col < History.Col;
}

std::optional<LevelProgress::LetterHint> LevelProgress::HintLetterTarget(const Pick& pick) const {
  const auto& dict = History.LetterDataDict;
  std::optional<std::string> target;
  // The word hint goes first, then the letter hint, then a fresh pick. Testing against the map
  // skips an empty or unknown hint word and guarantees that the lookup below finds its cells.
  if (dict.Contains(History.CurHintZadaAnswer)) target = History.CurHintZadaAnswer;
  else if (dict.Contains(History.CurHintLetterAnswer)) target = History.CurHintLetterAnswer;
  else target = PickOpenAnswer(pick);
  if (!target) return std::nullopt;
  LetterHint hint{*target};
  int hidden = 0;
  const std::vector<LetterData>& cells = *dict.Find(*target);
  for (size_t i = 0; i < cells.size(); ++i) {
    // Counts the letters still hidden and remembers the first. For hidden, revealed, hidden, Index
    // is 0 and Final false; once letter 0 is shown, Index is 2 and Final true.
    if (cells[i].State != LetterState::Normal || !OnBoard(cells[i])) continue;
    if (hint.Index < 0) hint.Index = static_cast<int>(i);
    ++hidden;
  }
  // The word has no hidden letter left on the board, so there is nothing to reveal.
  if (hint.Index < 0) return std::nullopt;
  hint.Final = hidden == 1;
  return hint;
}

std::optional<std::string> LevelProgress::HintZadaTarget(const Pick& pick) const {
  // A word hint still pending blocks another until SaveAnswer clears it.
  if (!History.CurHintZadaAnswer.empty()) return std::nullopt;
  const auto& dict = History.LetterDataDict;
  std::optional<std::string> target =
      dict.Contains(History.CurHintLetterAnswer) ? std::optional(History.CurHintLetterAnswer) : PickOpenAnswer(pick);
  if (!target) return std::nullopt;
  const auto* cells = dict.Find(*target);
  if (!cells || cells->empty()) return std::nullopt;
  return target;
}
