// The swipe: following the pointer over the board from press to release, back-tracking, and
// judging a word.
#include <algorithm>

#include "engine/Preferences.h"
#include "engine/Time.h"
#include "puzzle/ExtraZadaBtn.h"
#include "puzzle/GameColors.h"
#include "puzzle/GameScene.h"
#include "puzzle/LetterCell.h"
#include "puzzle/LineSpace.h"
#include "puzzle/SwipeRules.h"
#include "puzzle/TextPreview.h"
#include "core/WordText.h"
#include "services/audio/AudioModule.h"
#include "storage/DictExtra.h"
#include "storage/PlayerDataModule.h"

using namespace engine;

namespace {

std::string LettersOf(const std::vector<LetterCell*>& cells) {
  std::string word;
  for (const LetterCell* c : cells) word += WordText::ToUtf8(c->Letter);
  return word;
}

}  // namespace

// Returns true when the swipe used the event. Down starts afresh, Held extends the trace, and Up
// judges it. Outside the Start state events are refused, so a release during an animation can
// leave a swipe pending, which the next Down clears.
bool GameScene::OnPointer(const PointerEvent& event) {
  if (CurState != GameState::Start) return false;
  switch (event.phase) {
    case PointerPhase::Down:
      StopGuide();
      ClearSwipe();
      IsPointCardDown = true;
      CurTouchLetter = nullptr;
      MousePressTime = 0;
      ShootRayCheckLetter(event.position);
      return true;
    case PointerPhase::Held:
      // A hold without a press seen here, for example one begun while an animation blocked input,
      // does not start a swipe.
      if (!IsPointCardDown) return false;
      // Counts time over held frames from 0 at the press. DoCheckAnswer passes the total to the
      // judging rules.
      MousePressTime += Time::deltaTime();
      ShootRayCheckLetter(event.position);
      return true;
    case PointerPhase::Up:
      if (!CurTouchLetter) {
        // Nothing traced: the press is over all the same.
        IsPointCardDown = false;
        if (TouchLetterParticle && TouchLetterParticle->activeSelf()) TouchLetterParticle->SetActive(false);
        return false;
      }
      ReleaseSwipe();
      return true;
  }
  return false;
}

void GameScene::OnApplicationPause(bool paused) {
  // Acts on the return from a pause, not on its start: the release may have happened while the app
  // was away, so a swipe in progress is judged as if let go.
  if (!paused && CurTouchLetter) ReleaseSwipe();
}

// The word is judged first because DoCheckAnswer reads the selection that is emptied right after.
// The guide restarts once the swipe state is cleared.
void GameScene::ReleaseSwipe() {
  DoCheckAnswer();
  IsPointCardDown = false;
  CurTouchLetter = nullptr;
  TouchSelectLetter.clear();
  RecoveryLineSpace();
  StartGuideNext();
  if (TouchLetterParticle && TouchLetterParticle->activeSelf()) TouchLetterParticle->SetActive(false);
}

// A swipe left pending by a release the board did not see (a panel was open) is put back to
// the record's look before a new one starts, so no cell keeps the swipe colour by mistake.
void GameScene::ClearSwipe() {
  if (TouchSelectLetter.empty()) return;
  for (LetterCell* cell : TouchSelectLetter) {
    // Cells of found words already have their final look.
    if (cell->State() == LetterState::ZadaShow) continue;
    const auto* data = LevelHistory.LetterDataDict.Find(cell->Answer);
    const LetterData* d = nullptr;
    if (data)
      for (const LetterData& x : *data)
        if (x.Row == cell->Row && x.Col == cell->Col) d = &x;
    // A letter revealed by a hint gets its recorded colour back. A cell that is still Normal, or
    // has no entry in the record, loses its colour.
    if (d && d->State != LetterState::Normal) cell->RefreshColor(true, GameColors::Parse(d->ColorStr.value_or("")));
    else cell->RefreshColor(false);
  }
  TouchSelectLetter.clear();
  RecoveryLineSpace();
}

void GameScene::ShootRayCheckLetter(Vector2 pointer) {
  static const int layer = Layers::NameToLayer("LetterCell");
  GameObject* hit = Physics::Raycast(pointer, layer);
  // Between cells only the particle disappears. The selection stays, so the swipe goes on when the
  // pointer reaches the next cell.
  if (!hit) {
    if (TouchLetterParticle && TouchLetterParticle->activeSelf()) TouchLetterParticle->SetActive(false);
    return;
  }
  LetterCell* cell = hit->GetComponent<LetterCell>();
  // The comparison with CurTouchLetter makes a cell count once on entry and not on each held
  // frame. Letters of found words cannot be traced.
  if (cell && cell->State() != LetterState::ZadaShow && cell != CurTouchLetter) {
    SetSelectLetter(cell);
    // Set even when SetSelectLetter turned the cell down, so this is the last cell entered, not
    // necessarily the last one selected.
    CurTouchLetter = cell;
  }
  if (TouchLetterParticle) {
    if (!TouchLetterParticle->activeSelf()) TouchLetterParticle->SetActive(true);
    TouchLetterParticle->SetWorldPosition(pointer);
  }
}

bool GameScene::IsAdjacentLetter(const LetterCell* l1, const LetterCell* l2) const {
  return l1 && l2 && SwipeRules::IsAdjacent(l1->Row, l1->Col, l2->Row, l2->Col);
}

void GameScene::SetSelectLetter(LetterCell* Letter) {
  if (!Letter) return;
  auto it = std::find(TouchSelectLetter.begin(), TouchSelectLetter.end(), Letter);
  // Going back to a selected cell cuts the trace there. With C, A, T, S traced, a return to A has
  // index 1 and leaves C, A. The sound is chosen from the length after the cut.
  if (TouchSelectLetter.size() > 1 && it != TouchSelectLetter.end()) {
    RemoveLetterAni(static_cast<int>(it - TouchSelectLetter.begin()));
    PlaySound(SwipeRules::DeselectSound(TouchSelectLetter.size()));
    return;
  }
  // The first letter is taken anywhere; later ones must be adjacent to the last selected cell, so
  // a pointer that jumps adds nothing.
  if (!TouchSelectLetter.empty() && !IsAdjacentLetter(TouchSelectLetter.back(), Letter)) return;
  TouchSelectLetter.push_back(Letter);
  AudioModule::Instance().VibrateSeries();
  PlaySound(SwipeRules::SelectSound(TouchSelectLetter.size()));
  Letter->ClearAni();
  Letter->RefreshColor(true, CurTouchColor);
  RecoveryLineSpace();
  TouchSelectLineSpaceList = RefreshNewLineSpace(TouchSelectLetter, CurTouchColor);
  SetTextPreview();
}

// Keeps positions 0 to Index and drops the rest. The selection and its lines shrink at once, while
// the colours go off over the following frames. The dropped cells are held as Refs because they
// may be destroyed before the routine reaches them.
void GameScene::RemoveLetterAni(int Index) {
  std::vector<Ref<LetterCell>> removed;
  for (size_t i = static_cast<size_t>(Index) + 1; i < TouchSelectLetter.size(); ++i)
    removed.emplace_back(TouchSelectLetter[i]);
  TouchSelectLetter.resize(static_cast<size_t>(Index) + 1);
  RecoveryLineSpace();
  TouchSelectLineSpaceList = RefreshNewLineSpace(TouchSelectLetter, CurTouchColor);
  StartCoroutine(RemoveLetterRoutine(std::move(removed)));
}

// Takes the list by value so that the coroutine owns it across its suspensions; a reference would
// dangle after RemoveLetterAni returns.
Routine GameScene::RemoveLetterRoutine(std::vector<Ref<LetterCell>> removed) {
  // Runs from the last traced letter to the first, one per frame, with no wait before the first of
  // them. Testing before the decrement keeps the unsigned counter from wrapping.
  for (size_t k = removed.size(); k-- > 0;) {
    if (k + 1 != removed.size()) co_await EndOfFrame();
    LetterCell* cell = removed[k].Get();
    // A cell traced again in the meantime keeps the swipe colour.
    if (!cell || std::find(TouchSelectLetter.begin(), TouchSelectLetter.end(), cell) != TouchSelectLetter.end())
      continue;
    cell->RefreshColor(false);
  }
  AudioModule::Instance().VibrateSeries();
  // Uses the selection as it is now, which may have grown since the cut.
  SetTextPreview();
}

void GameScene::SetTextPreview() {
  if (TextPreview) TextPreview->SetText(LettersOf(TouchSelectLetter), CurTouchColor);
}

// Judges the traced word: a new answer is saved and animated, a repeat or invalid word only gets a
// response, and a new extra word is saved as well. ReleaseSwipe clears the selection afterwards.
void GameScene::DoCheckAnswer() {
  std::vector<std::string> letters;
  letters.reserve(TouchSelectLetter.size());
  for (const LetterCell* c : TouchSelectLetter) letters.push_back(WordText::ToUtf8(c->Letter));
  const SwipeRules::Verdict verdict = SwipeRules::Judge(letters, MousePressTime, [this](const std::string& w) {
    return LevelHistory.LetterDataDict.Contains(w);
  });
  // The dropped cell leaves the selection before the copy below is made, so the animated cells
  // match verdict.word.
  if (verdict.dropLast) {
    TouchSelectLetter.back()->RefreshColor(false);
    TouchSelectLetter.pop_back();
  }
  const std::string& W = verdict.word;
  // Read before SaveAnswer, which would turn a new answer into a found one.
  const bool found = verdict.isAnswer && IsFound(W);
  if (TextPreview) {
    TextPreview->SetText(W, CurTouchColor);
    TextPreview->FadeOut(verdict.isAnswer);
  }
  // The animations and their callback outlive this call, and ReleaseSwipe empties
  // TouchSelectLetter as soon as it returns.
  std::vector<Ref<LetterCell>> copy(TouchSelectLetter.begin(), TouchSelectLetter.end());
  const size_t n = copy.size();

  if (verdict.isAnswer && !found) {
    PlaySound("answer_zada");
    RefreshNewLineSpace(TouchSelectLetter, CurTouchColor);
    // SaveAnswer advances CurTouchColor, so the animation needs its own copy of the colour the
    // word was saved with.
    const Color color = CurTouchColor;
    SaveAnswer(W, color);
    Ref<GameScene> self(this);
    // Delays grow from the last letter to the first. For n = 4 they are 0 for j = 3 and 0.06 for j
    // = 0, so `done` goes to the cell that starts last.
    for (size_t j = n; j-- > 0;) {
      std::function<void()> done;
      if (j == 0)
        done = [self, copy, W] {
          if (!self) return;
          for (const Ref<LetterCell>& c : copy)
            if (c && c->Answer != W) {
              // Traced over cells laid out for other answers: the board is laid again.
              if (!self->Shuffle()) self->ResyncBoardFromRecord();
              return;
            }
        };
      if (LetterCell* cell = copy[j].Get()) cell->AnswerRight(static_cast<float>(n - 1 - j) * 0.02f, color, done);
    }
    return;
  }

  // The order decides the response: a repeated answer, then an extra word already collected, then
  // a new extra word, and otherwise an error. The error animation below plays for all four.
  if (found) {
    PlaySound("zada_invalid");
  } else if (m_Progress.HasExtra(W)) {
    PlaySound("bonus_zada_again");
    PlaySound("zada_invalid");
    if (m_ExtraZadaBtn) m_ExtraZadaBtn->ShowExtraRepeat();
  } else if (IsExtralZada(W)) {
    PlaySound("bonus_zada");
    SaveExtralZada(W);
    RefreshThemeLine();
    if (m_ExtraZadaBtn) m_ExtraZadaBtn->ShowFindExtra(TouchSelectLetter);
  } else {
    PlaySound("zada_invalid");
  }
  for (size_t j = n; j-- > 0;)
    if (LetterCell* cell = copy[j].Get()) cell->AnswerError(static_cast<float>(n - 1 - j) * 0.04f);
}

bool GameScene::IsExtralZada(const std::string& Answer) const {
  // Single letters and empty words do not count, whatever the dictionary holds. Longer ones are
  // put in upper case before the lookup.
  if (DictExtra::LetterCount(Answer) <= 1) return false;
  const std::string word = WordText::ToUpper(Answer);
  return DictExtra::IsExtraWord(word);
}

// The common end of a swiped answer and a word completed by hints: stores it, then updates the
// screen and checks for the end of the level.
void GameScene::SaveAnswer(const std::string& Answer, Color Colour) {
  // The wheel spin a word carries is stored with the found word, never one without the other.
  engine::Preferences::Transaction change;
  if (!m_TurntableAnswer.empty() && Answer == m_TurntableAnswer) {
    PlayerDataModule::Instance().AddLuckyPlateNum(1, false);
    FlyTurntable();
    // Emptied so that the spin is granted once.
    m_TurntableAnswer.clear();
  }
  // Compared before the save below, which may change the record this reads.
  const bool wasHintWord = LevelHistory.CurHintZadaAnswer == Answer;
  m_Progress.SaveAnswer(Answer, Colour);
  change.Commit();
  if (wasHintWord && TextPreview) {
    TextPreview->SetHintZadaAnswer("");
    TextPreview->Reset();
  }
  if (LevelHistory.AnswerList.size() == 1) ShowDictionaryButton(true);
  RefreshThemeLine();
  // The next colour is picked first because the hinted letters are then repainted with it. The
  // completion check comes last, as it can end the level.
  SetTouchColor();
  SetTipLetterCellColor();
  CheckGameOver();
}

void GameScene::SetTouchColor() { CurTouchColor = m_Progress.NextAnswerColor(CurTouchColor); }

void GameScene::CheckGameOver() {
  if (m_Progress.IsComplete()) GameComplete();
}
