/*
 * Builds a letter tile and plays its reactions to selection, reveal and taps. Build makes the node
 * tree and Init then copies one LetterData into it. The answer animations share one sequence
 * handle, so each first finishes whatever is running through ClearAni. Delayed callbacks hold a
 * Ref to the cell and do nothing once it is gone.
 */
#include "puzzle/LetterCell.h"

#include <any>
#include <vector>

#include "engine/UiBuild.h"
#include "core/WordText.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"

using namespace engine;
using namespace engine::UiBuild;

GameObject* LetterCell::Build(GameObject* parent) {
  GameObject* root = Node("LetterCell", parent, {0, 0}, {Size, Size});
  root->SetLayer(Layers::NameToLayer("LetterCell"));
  auto* cell = root->AddComponent<LetterCell>();
  GameObject* bg = Node("Background", root, {0, 0}, {Size, Size});
  cell->Background = AddImage(bg, GameColors::DefaultBackgroundColor, ImageShape::RoundedRect, CornerRadius);
  // The raised edge under the tile.
  cell->Background->lipDepth = LipDepth;
  cell->Background->lipColor = GameColors::PlainLip;
  GameObject* letter = Node("LetterText", root, {0, 2}, {Size, Size});
  cell->LetterText = AddText(letter, "", 112, GameColors::DefaultTextColor, true);
  cell->LetterText->wrap = false;
  cell->CellBtn = root->AddComponent<Button>();
  cell->CellBtn->transition = Transition::None;
  // A little inset so that a finger crossing a corner does not catch the diagonal neighbour.
  root->AddComponent<Collider>()->hitScale = 0.86f;
  return root;
}

void LetterCell::Start() {
  Ref<LetterCell> self(this);
  CellBtn->AddListener([self] {
    if (self) self->ClickEvent();
  });
}

// Kill(false) drops the sequence without running it to its end, and DOKill then clears what else
// is tweening on this object.
void LetterCell::OnDestroy() {
  // Nothing is left to show the end of an animation on.
  sequenceAni.Kill(false);
  sequenceAni.Reset();
  DOKill(gameObject());
}

void LetterCell::Init(const LetterData& Data, float Size) {
  Row = Data.Row;
  Col = Data.Col;
  Letter = Data.Letter;
  Answer = Data.Answer;
  state = Data.State;
  LetterText->text = WordText::ToUtf8(Letter);
  gameObject()->rect().localScale = {Size, Size, Size};
  // Any state but Normal is drawn filled; a missing colour text goes through Parse as "" with the
  // default fill as fallback.
  if (state == LetterState::Normal) RefreshColor(false);
  else RefreshColor(true, GameColors::Parse(Data.ColorStr.value_or(""), DefaultBackgroundColor));
}

// Fill, lip and letter colour change together here. Colour counts only when State is true; a plain
// cell goes back to its defaults.
void LetterCell::RefreshColor(bool State, Color Colour) {
  m_Colored = State;
  m_Color = State ? Colour : DefaultBackgroundColor;
  Background->color = m_Color;
  Background->lipColor = State ? GameColors::Shade(Colour) : GameColors::PlainLip;
  LetterText->color = State ? GameColors::LetterOn(Colour) : DefaultTextColor;
}

void LetterCell::ClearAni() {
  if (sequenceAni.IsActive()) sequenceAni.Complete();
  sequenceAni.Reset();
}

// The state changes at once, while the colour waits for the end of the animation. Code that asks
// State() during the delay therefore already sees the target. With a delay of 0.2 the letter grows
// and shrinks for 0.3 and the fill arrives at 0.5.
void LetterCell::PlayAnswer(LetterState target, float delaytime, Color color, std::function<void()> callback) {
  ClearAni();
  state = target;
  GameObject* text = LetterText->gameObject();
  Ref<LetterCell> self(this);
  auto seq = DOSequence(gameObject());
  if (delaytime > 0) seq.AppendInterval(delaytime);
  seq.Append(DOScale(text, 1.2f, 0.15f)).Append(DOScale(text, 1.0f, 0.15f));
  seq.OnComplete([self, color, callback = std::move(callback)] {
    if (!self) return;
    self->RefreshColor(true, color);
    // The letter is set back to exactly full size, whatever scale the tween left.
    self->LetterText->gameObject()->rect().localScale = {1, 1, 1};
    if (callback) callback();
  });
  sequenceAni = seq;
}

void LetterCell::AnswerLetter(float delaytime, Color color, std::function<void()> callback) {
  PlayAnswer(LetterState::LetterShow, delaytime, color, std::move(callback));
}

void LetterCell::AnswerRight(float delaytime, Color color, std::function<void()> callback) {
  PlayAnswer(LetterState::ZadaShow, delaytime, color, std::move(callback));
}

// Shakes the whole tile and leaves the state alone, so a wrong try never uncovers or hides a
// letter.
void LetterCell::AnswerError(float delaytime, std::function<void()> callback) {
  ClearAni();
  Ref<LetterCell> self(this);
  GameObject* o = gameObject();
  auto seq = DOSequence(o);
  if (delaytime > 0) seq.AppendInterval(delaytime);
  seq.Append(DOLocalRotateZ(o, -15, 0.08f)).Append(DOLocalRotateZ(o, 10, 0.08f)).Append(DOLocalRotateZ(o, 0, 0.08f));
  seq.OnComplete([self, callback = std::move(callback)] {
    if (!self) return;
    // The look is rebuilt from the state: a plain cell returns to its default fill, a revealed one
    // keeps the colour it had.
    if (self->state == LetterState::Normal) self->RefreshColor(false);
    else self->RefreshColor(true, self->m_Color);
    self->gameObject()->rect().localRotationZ = 0;
    if (callback) callback();
  });
  sequenceAni = seq;
}

void LetterCell::ClickEvent() {
  // Only a cell of a found answer opens the dictionary; without a FoundAnswers function the panel
  // gets an empty list.
  if (state != LetterState::ZadaShow) return;
  std::vector<std::string> answers;
  if (FoundAnswers) answers = FoundAnswers();
  UIManager::Instance().ShowUI(UIPath::DictionaryPanel, {std::any(answers), std::any(Answer)});
}
