// The props: shuffle, hint letter and hint word, their prices and the prop bar's counts.
#include <algorithm>

#include "core/TimeManager.h"
#include "engine/Random.h"
#include "puzzle/BoardGenerator.h"
#include "puzzle/GameColors.h"
#include "puzzle/GameScene.h"
#include "puzzle/LetterCell.h"
#include "puzzle/TextPreview.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"

using namespace engine;

namespace {

// Shows either the owned count or the price tag, never both. A count of 3 gives the badge with
// "3"; 0 or a negative count gives an empty text and the price tag. Null parts are skipped.
void ShowCount(int Count, Text* text, GameObject* has, GameObject* none) {
  if (text) text->text = Count > 0 ? std::to_string(Count) : std::string();
  if (has) has->SetActive(Count > 0);
  if (none) none->SetActive(Count <= 0);
}

// Hints that have no word yet draw one of the open words from the game's generator.
int PickAtRandom(int count) { return Random::Range(0, count); }

}  // namespace

void GameScene::RefreshShuffleCount(int Count) { ShowCount(Count, ShuffleCountText, HasPropShuffle, NoHasPropShuffle); }
void GameScene::RefreshPropHintLetterCount(int Count) {
  ShowCount(Count, PropHintLetterCountText, HasPropHintLetter, NoHasPropHintLetter);
}
void GameScene::RefreshHintZadaPropCount(int Count) {
  ShowCount(Count, PropHintZadaCountText, HasPropHintZada, NoHasPropHintZada);
}

// Reads all three counts from the player data instead of adjusting what is on screen, so it can be
// called at any time to bring the bar up to date.
void GameScene::RefreshPropCounts() {
  PlayerDataModule& data = PlayerDataModule::Instance();
  RefreshShuffleCount(data.PropShuffleNum());
  RefreshPropHintLetterCount(data.PropHintLetterNum());
  RefreshHintZadaPropCount(data.PropHintZadaNum());
}

// Any outcome but Refused counts as paid. A refusal opens the free coins panel and returns false.
// Callers make this their last check, after everything else that could stop the prop, because a
// payment is not undone here.
bool GameScene::PayProp(PropType type) {
  if (m_Progress.PayProp(type) != LevelProgress::Payment::Refused) return true;
  UIManager::Instance().ShowUI(UIPath::FreeCoinsPanel);
  return false;
}

// The flag is cleared before the event is sent, so the event goes out once. Without a level it
// carries an empty string.
void GameScene::CheckFirstUseProp() {
  if (!GameDefine::IsFirstUseProp()) return;
  GameDefine::SetIsFirstUseProp(false);
  SendAnalytics("Play_Game_FirstUsePropLevel", GameLevel ? std::to_string(GameLevel->level) : "");
}

void GameScene::ClickShuffleBtn() {
  PlaySound("click");
  Shuffle();
  SendAnalytics("Click_Game_Shuffle");
  CheckFirstUseProp();
}

// Lays the board out anew and moves the existing views to their new cells. Returns false before
// anything on the board has changed, when play is not in the Start state, no level is loaded or
// the payment is refused. Word handling calls this too and relies on that false to fall back to
// ResyncBoardFromRecord.
bool GameScene::Shuffle() {
  if (CurState != GameState::Start || !GameLevel) return false;
  if (!PayProp(PropType::Shuffle)) return false;
  PlaySound("prop_shuffle");
  // Blocks input while the cells move, since OnPointer and the hint buttons accept only the Start
  // state. OnShuffleDone lifts it.
  CurState = GameState::UsePropAni;
  StopGuide();
  ClearSwipe();
  IsPointCardDown = false;
  CurTouchLetter = nullptr;
  DestroyAllLineSpace();

  // The views of every answer, found through the positions the record had until now.
  std::vector<std::vector<LetterCell*>> views;
  // Must run before ApplyLayout, which replaces the positions CellAt is asked for. Missing views
  // are kept as null so that each index still matches its letter.
  for (const auto& entry : LevelHistory.LetterDataDict) {
    std::vector<LetterCell*> cells;
    for (const LetterData& d : entry.second) cells.push_back(CellAt(d.Row, d.Col));
    views.push_back(std::move(cells));
  }

  const BoardLayout layout = BoardGenerator().CalCellShape(GameLevel->GetAnswerList());
  m_Progress.ApplyLayout(layout);
  RowSize = LevelHistory.Row;
  ColumnSize = LevelHistory.Col;
  // The new layout may have other dimensions, so the grid is emptied and refilled row by row. With
  // 5 columns, row 2 and column 3 is slot 2 * 5 + 3 = 13.
  LetterCellArray.assign(static_cast<size_t>(RowSize) * ColumnSize, nullptr);
  // The board area, as at level start: the whole screen would push a large board under the
  // title and the prop bar.
  const Vector2 area = LetterParent->Size();
  CalCellSize(area.x, area.y);

  // `k` pairs each answer with the views gathered earlier, which depends on the dictionary keeping
  // its order across ApplyLayout.
  size_t k = 0;
  for (const auto& entry : LevelHistory.LetterDataDict) {
    const std::vector<LetterCell*>& answerViews = views[k++];
    for (size_t i = 0; i < entry.second.size() && i < answerViews.size(); ++i) {
      const LetterData& d = entry.second[i];
      LetterCell* view = answerViews[i];
      // Letters without a view or outside the new grid are skipped. This also keeps the index
      // written below within the array.
      if (!view || d.Row < 0 || d.Col < 0 || d.Row >= RowSize || d.Col >= ColumnSize) continue;
      view->Init(d, LetterScale);
      GameObject* o = view->gameObject();
      // One full turn from the current angle. Resetting to 0 at the end keeps angles from growing
      // by 360 with each shuffle.
      const float turn = o->rect().localRotationZ + 360.0f;
      DOLocalRotateZ(o, turn, 0.5f).OnComplete([ref = Ref<GameObject>(o)] {
        if (ref) ref->rect().localRotationZ = 0;
      });
      DOAnchorPos(o, CellLocalPosition(d.Row, d.Col), 0.5f);
      LetterCellArray[static_cast<size_t>(d.Row) * ColumnSize + d.Col] = view;
    }
  }

  Ref<GameScene> self(this);
  // The same 0.5 seconds as the turn and the move, so the lines return once the cells have landed.
  // Change all three together.
  TimeManager::Instance().WaitForAction(0.5f, [self] {
    if (self) self->OnShuffleDone();
  });
  return true;
}

void GameScene::OnShuffleDone() {
  // A close during the turn leaves the board to the closing animation.
  if (CurState != GameState::UsePropAni) return;
  CurState = GameState::Start;
  DrawFoundLines();
  StartGuideNext();
}

// When a re-layout cannot be paid, the views go back to what the record says, in place.
void GameScene::ResyncBoardFromRecord() {
  // Works only while the record still holds the positions the views are at, as after a refused
  // Shuffle. Animations are cleared before Init so that a running one cannot paint over the
  // restored look.
  for (const auto& entry : LevelHistory.LetterDataDict)
    for (const LetterData& d : entry.second)
      if (LetterCell* view = CellAt(d.Row, d.Col)) {
        view->ClearAni();
        view->Init(d, LetterScale);
      }
  DestroyAllLineSpace();
  DrawFoundLines();
}

void GameScene::ClickHintLetterBtn() {
  PlaySound("click");
  if (CurState != GameState::Start) return;
  // The letter to reveal is chosen before paying: a word with nothing hidden costs nothing.
  const std::optional<LevelProgress::LetterHint> hint = m_Progress.HintLetterTarget(PickAtRandom);
  if (!hint) return;
  // Find is dereferenced without a test, so the hint must name an answer in the record and an
  // index inside it.
  const LetterData& d = (*LevelHistory.LetterDataDict.Find(hint->Answer))[static_cast<size_t>(hint->Index)];
  LetterCell* cell = CellAt(d.Row, d.Col);
  if (!cell) return;
  if (!PayProp(PropType::HintLetter)) return;

  const std::string target = hint->Answer;
  const int index = hint->Index;
  // Copied because SaveAnswer moves CurTouchColor on to the next colour, while this word's cells
  // and lines must keep the present one.
  const Color K = CurTouchColor;
  // A hint that leaves letters hidden only marks the letter and remembers the word, whose revealed
  // letters SetTipLetterCellColor later recolours. The final letter completes the word, so it
  // takes the same SaveAnswer path as a swipe.
  if (!hint->Final) {
    LevelHistory.CurHintLetterAnswer = target;
    SaveLetter(target, index, K);
    cell->AnswerLetter(0.02f, K);
  } else {
    SaveAnswer(target, K);
    // The letters revealed earlier belong to a found word now.
    for (const LetterData& other : *LevelHistory.LetterDataDict.Find(target))
      if (LetterCell* v = CellAt(other.Row, other.Col); v && v != cell) v->Init(other, LetterScale);
    Ref<GameScene> self(this);
    cell->AnswerRight(0.01f, K, [self, target, K] {
      if (!self) return;
      const std::vector<LetterCell*> views = self->AnswerCells(target);
      self->RefreshNewLineSpace(views, K);
      // One cell belonging to another answer is enough: the whole board is laid again, or put back
      // from the record if that is refused, and the search stops.
      for (const LetterCell* v : views)
        if (v->Answer != target) {
          if (!self->Shuffle()) self->ResyncBoardFromRecord();
          return;
        }
    });
  }
  // SaveAnswer may have ended the level through CheckGameOver, and that state must not be
  // overwritten.
  if (CurState != GameState::GameComplete) {
    CurState = GameState::UsePropAni;
    Ref<GameScene> self(this);
    TimeManager::Instance().WaitForAction(0.4f, [self] {
      // Returns to Start only if nothing else changed the state during the 0.4 seconds, so a close
      // in between stands.
      if (self && self->CurState == GameState::UsePropAni) self->CurState = GameState::Start;
    });
  }
  SendAnalytics("Click_Game_HintLetterProp");
  CheckFirstUseProp();
  PlaySound("prop_letter");
}

// Picks the word before paying, so with no word to hint nothing is spent. The board is not touched
// and the state stays Start. The hint remains in the preview until SaveAnswer sees that word
// found.
void GameScene::ClickHintZadaBtn() {
  PlaySound("click");
  if (CurState != GameState::Start) return;
  const std::optional<std::string> target = m_Progress.HintZadaTarget(PickAtRandom);
  if (!target) return;
  if (!PayProp(PropType::HintZada)) return;
  m_Progress.SetHintZadaAnswer(*target);
  if (TextPreview) {
    TextPreview->SetHintZadaAnswer(*target);
    TextPreview->ShowPropHintZadaAnser();
  }
  SendAnalytics("Click_Game_HintZadaProp");
  CheckFirstUseProp();
  PlaySound("prop_zada");
}

// Gives the revealed letters of the hinted word the colour of the next swipe. Letters still hidden
// or already part of a found word are left alone. The progress record gets the colour even when no
// word is hinted.
void GameScene::SetTipLetterCellColor() {
  if (const auto* cells = LevelHistory.LetterDataDict.Find(LevelHistory.CurHintLetterAnswer))
    for (const LetterData& d : *cells)
      if (LetterCell* view = CellAt(d.Row, d.Col); view && d.State == LetterState::LetterShow)
        view->RefreshColor(true, CurTouchColor);
  m_Progress.SetTipLetterColor(CurTouchColor);
}
