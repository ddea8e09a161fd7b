#pragma once
// One board cell on screen. It mirrors one LetterData of the record: plain while Normal,
// filled with a colour once revealed or found, with small animations for each outcome.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Tweens.h"
#include "engine/Ui.h"
#include "puzzle/GameColors.h"
#include "puzzle/LetterData.h"

class LetterCell : public engine::Component {
 public:
  static constexpr float Size = 180;  // template edge; the board scales cells by LetterScale
  static constexpr float CornerRadius = 40;
  static constexpr float LipDepth = 8;

  engine::Text* LetterText = nullptr;
  engine::Button* CellBtn = nullptr;
  engine::Image* Background = nullptr;
  engine::Color DefaultTextColor = GameColors::DefaultTextColor;
  engine::Color DefaultBackgroundColor = GameColors::DefaultBackgroundColor;

  int32_t Row = 0;
  int32_t Col = 0;
  char16_t Letter = 0;
  std::string Answer;
  LetterState state = LetterState::Normal;
  engine::SequenceHandle sequenceAni;
  // The level's found answers, handed in by the board: a found cell's tap shows them.
  std::function<std::vector<std::string>()> FoundAnswers;

  LetterState State() const { return state; }
  // The fill shown now (the default fill while plain).
  engine::Color CurrentColor() const { return m_Color; }
  bool IsColored() const { return m_Colored; }

  void Start() override;
  void OnDestroy() override;

  void Init(const LetterData& Data, float Size);
  void RefreshColor(bool State, engine::Color Colour = engine::Color::White());
  void ClearAni();
  bool CheckAnswer(const std::string& Result) const { return Answer == Result; }
  bool Equals(int32_t row, int32_t col) const { return Row == row && Col == col; }
  void AnswerLetter(float delaytime, engine::Color color, std::function<void()> callback = nullptr);
  void AnswerRight(float delaytime, engine::Color color, std::function<void()> callback = nullptr);
  void AnswerError(float delaytime, std::function<void()> callback = nullptr);
  void ClickEvent();

  // The cell template: background, lip, letter, button and the hit shape on the "LetterCell" layer.
  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void PlayAnswer(LetterState target, float delaytime, engine::Color color, std::function<void()> callback);
  engine::Color m_Color = GameColors::DefaultBackgroundColor;
  bool m_Colored = false;
};
