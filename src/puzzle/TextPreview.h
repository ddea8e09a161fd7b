#pragma once
// The strip above the board: the word being spelt on a pill in the swipe colour, the hint
// word's banner, and a line about the level while neither is shown.
#include <functional>
#include <string>
#include <utility>

#include "engine/Tweens.h"
#include "engine/Ui.h"

class TextPreview : public engine::Component {
 public:
  engine::Text* TextLabel = nullptr;
  engine::GameObject* LetterContent = nullptr;
  engine::Image* SwipeLetterTip = nullptr;
  engine::GameObject* ZadaTipPropGameObject = nullptr;
  engine::Text* ZadaTipPropText = nullptr;
  engine::Text* GameThemeText = nullptr;
  engine::SequenceHandle AniTweener;

  void OnLoad() { Reset(); }
  void Reset();
  void SetText(const std::string& Str, engine::Color Color);
  void FadeOut(bool IsRight, std::function<void()> Callback = nullptr);
  // The hint word the strip returns to whenever it is idle; "" for none.
  void SetHintZadaAnswer(std::string word) { m_HintZadaAnswer = std::move(word); }
  void ShowPropHintZadaAnser();
  void ShowOrCloseAni(bool State);
  void OnGameComplete();

  static TextPreview* Build(engine::GameObject* parent);

 private:
  void FitPill();
  std::string m_HintZadaAnswer;
};
