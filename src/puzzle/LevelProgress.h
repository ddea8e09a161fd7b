#pragma once
// The level in play as a record, and the rules that change it: what a found word, a revealed
// letter or an extra word writes, which word and letter a hint goes to, and what a prop costs.
// It holds no views, so it runs without a window; the play screen draws what it says. Every
// change is handed to the save function at once, so a killed game resumes where it stood.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "puzzle/LevelHistory.h"
#include "storage/PuzzleLevel.h"
#include "storage/RewardInfo.h"

class PlayerDataModule;
struct BoardLayout;

class LevelProgress {
 public:
  static constexpr int ShufflePrice = 50, HintLetterPrice = 100, HintZadaPrice = 200;
  static int PriceOf(PropType type);

  enum class Payment { Prop, Coins, Refused };

  using SaveFunction = std::function<void(const ::LevelHistory&)>;
  // An index below `count` (count > 0): which open word a hint picks when it has no word yet.
  using Pick = std::function<int(int count)>;

  // The letter a hint reveals next.
  struct LetterHint {
    std::string Answer;
    int Index = -1;      // letter position in the word
    bool Final = false;  // the word's last hidden letter: revealing it finds the word
  };

  LevelProgress(PlayerDataModule& data, SaveFunction save);

  // The game's own store: the record under "GameLevelHistory".
  static void SaveToPreferences(const ::LevelHistory& history);
  static std::optional<::LevelHistory> LoadFromPreferences(const PuzzleLevel& level);
  // A completed level leaves no record behind: the next level starts afresh.
  static void ClearPreferences();

  ::LevelHistory History;

  // Resumes `saved` when there is one; otherwise lays out a new board for `level`, with its
  // colours and lucky-wheel cell, and saves it at once.
  void Begin(const PuzzleLevel& level, std::optional<::LevelHistory> saved);
  void Save() const;
  void SaveLetter(const std::string& answer, int index, engine::Color colour);
  // Clears the hints that were on `answer` and marks its cells found; false (nothing marked)
  // for a word that is no answer or is found already.
  bool SaveAnswer(const std::string& answer, engine::Color colour);
  // False for a word found before in this level: an extra word counts once.
  bool SaveExtralZada(const std::string& word);
  bool HasExtra(const std::string& word) const;
  void SetHintZadaAnswer(const std::string& answer);
  // Revealed letters of the hint-letter word take `colour`, the one their word will be found in.
  void SetTipLetterColor(engine::Color colour);
  // A shuffle: the board size and every cell's position from `layout`; states and colours stay.
  void ApplyLayout(const BoardLayout& layout);

  std::vector<std::string> GetNoAnswerList() const;
  bool IsFound(const std::string& answer) const;
  bool IsComplete() const;
  // The colour the next found answer takes; `fallback` when the record has no colours.
  engine::Color NextAnswerColor(engine::Color fallback) const;

  // Spends one prop of `type`, else its price in coins; Refused (nothing spent) when neither.
  Payment PayProp(PropType type) const;

  // None when there is nothing to reveal: no open word, or no hidden letter left in the word.
  std::optional<LetterHint> HintLetterTarget(const Pick& pick) const;
  // None while a hint word is shown or when no word is open.
  std::optional<std::string> HintZadaTarget(const Pick& pick) const;

 private:
  std::optional<std::string> PickOpenAnswer(const Pick& pick) const;
  bool OnBoard(const LetterData& cell) const;

  PlayerDataModule* m_Data;
  SaveFunction m_Save;
};
