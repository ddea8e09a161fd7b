// The level flow: loading, the opening and closing animations, the first-level guide, the
// lucky-wheel token, completion and leaving.
#include <algorithm>
#include <charconv>

#include "core/DateTime.h"
#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "puzzle/ExtraZadaBtn.h"
#include "puzzle/GameColors.h"
#include "puzzle/GameCompletePanel.h"
#include "puzzle/GameScene.h"
#include "rewards/ThemeSwapController.h"
#include "puzzle/LetterCell.h"
#include "puzzle/LevelCatalogue.h"
#include "puzzle/LuckyPlate.h"
#include "puzzle/TextPreview.h"
#include "rewards/ExtraCoinsCollector.h"
#include "rewards/LuckyPlateButton.h"
#include "rewards/PiggyBank.h"
#include "rewards/Turntable.h"
#include "core/WordText.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/session/KochavaAttributionHandler.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"
#include "storage/RewardPayments.h"

using namespace engine;

namespace {

// Counting down keeps the remaining indices valid even if a child leaves the list at once. Tweens
// are killed first so that none goes on moving a destroyed object.
void DestroyChildren(GameObject* parent) {
  if (!parent) return;
  for (int i = parent->childCount() - 1; i >= 0; --i) {
    GameObject* child = parent->GetChild(i);
    DOKill(child);
    GameObject::Destroy(child);
  }
}

}  // namespace

// With true, the top buttons slide out together and the next level loads after the pause: 0.3 s of
// sliding plus 2.7 s makes 3 s. Title, level label and bottom bar are not touched, because
// GameCloseAni has already sent them away by the time PlayGameComplete calls this.
void GameScene::Load(bool isChangeScenery) {
  if (!isChangeScenery) {
    Load();
    return;
  }
  auto seq = DOSequence(gameObject());
  if (CloseBtn) seq.Join(DOAnchorPosX(CloseBtn, CloseBtnAniX, 0.3f).SetEase(Ease::InBack));
  if (ZadaOnlineBtn) seq.Join(DOAnchorPosX(ZadaOnlineBtn, ZadaOnLineBtnAniX, 0.3f).SetEase(Ease::InBack));
  if (MoneyButton) seq.Join(DOAnchorPosX(MoneyButton, MoneyButtonAniX, 0.3f).SetEase(Ease::InBack));
  if (m_ExtraZadaBtn) m_ExtraZadaBtn->ShowExistAni(0, 0.3f, true);
  Ref<GameScene> self(this);
  seq.AppendInterval(2.7f).AppendCallback([self] {
    if (self) self->Load();
  });
}

void GameScene::Load() {
  // Leaving the Start state makes the back button do nothing until GameStart, and leaving
  // GameComplete lets the next level be completed in its turn.
  CurState = GameState::ShowTheme;
  PlayerDataModule& data = PlayerDataModule::Instance();
  int current = data.CurrentLevel();
  std::optional<PuzzleLevel> level = LevelCatalogue::GetPuzzleLevel(current);
  // Finishing the last level can leave the number one past the end, so the level before it is
  // tried first. With levels 0 to 99, a stored 100 becomes 99, while 150 fails at 149 too and
  // falls through to level 0. The corrected number is stored each time.
  if (!level) {
    data.SetCurrentLevel(current - 1);
    level = LevelCatalogue::GetPuzzleLevel(current - 1);
  }
  if (!level) {
    // A level number far outside the catalogue: start again from the first level.
    Log::Error("level {} is not in the catalogue", current);
    data.SetCurrentLevel(0);
    level = LevelCatalogue::GetPuzzleLevel(0);
  }
  if (!level) {
    // Nothing can be played: the reason (missing, empty or every line refused) was logged when
    // the catalogue was read; the player must not be left on a screen that never opens.
    const std::string message = "The levels could not be loaded. Please reinstall the game.";
    Log::Error("no level can be played: the level catalogue is empty, missing or unusable; toast: {}", message);
    UIManager::Instance().ShowMessage(message);
    return;
  }
  GameLevel = *level;

  m_Progress.Begin(*GameLevel, GetLevelHistory());
  // The board's dimensions come from the record that Begin has just set up, so they must be read
  // after it; cell lookup, sizing and the sliding sides all use them.
  RowSize = LevelHistory.Row;
  ColumnSize = LevelHistory.Col;

  if (ThemeTitle) ThemeTitle->text = WordText::ToUpper(GameLevel->themeString);
  // Levels are numbered from 0 inside and from 1 on screen, so level 0 reads "LEVEL 1".
  if (LevelText) LevelText->text = "LEVEL " + std::to_string(GameLevel->level + 1);
  ShowDictionaryButton(false);
  if (m_ExtraZadaBtn) m_ExtraZadaBtn->Init(&LevelHistory);

  // The guide's loop would switch the finger on again, so it is killed before the finger is
  // hidden.
  Tweens().Kill("GuideAni");
  if (Finger) Finger->SetActive(false);
  IsPointCardDown = false;
  IsGuideing = false;
  // From here to the token fields, pointers into the old board are dropped before its objects are
  // destroyed below. The token needs no Destroy of its own, since it is a child of its cell.
  CurGuideLetterCell.clear();
  TouchSelectLetter.clear();
  TouchSelectLineSpaceList.clear();
  CurTouchLetter = nullptr;
  m_Turntable = nullptr;
  m_TurntableAnswer.clear();
  m_TurntableIndex = -1;
  if (TextPreview) {
    TextPreview->OnLoad();
    TextPreview->SetHintZadaAnswer(LevelHistory.CurHintZadaAnswer);
  }

  // With the array empty, CellAt answers null until BuildBoard fills it again about a second into
  // the opening animation.
  LetterCellArray.clear();
  DestroyChildren(LetterParent);
  DestroyChildren(LineSpaceParent);

  RefreshPropCounts();
  RefreshThemeLine();
  Ref<GameScene> self(this);
  GameOpenAni([self] {
    if (self) self->GameStart();
  });
  SendAnalytics("Play_Game_Level", std::to_string(GameLevel->level));
  // The number counts from 0, so the banner is first asked for on the seventh level.
  if (data.CurrentLevel() == 6 && AdsWrapper::Instance) AdsWrapper::Instance->ShowBanner(true);
}

void GameScene::GameOpenAni(std::function<void()> Callback) {
  Tweens().Kill("GameOpenAni");
  auto seq = DOSequence(gameObject()).SetId("GameOpenAni");
  if (ThemeTitle) {
    GameObject* title = ThemeTitle->gameObject();
    title->rect().localScale = {0.5f, 0.5f, 0.5f};
    title->rect().anchoredPosition = {0, -600};
    seq.Insert(0, DOScale(title, 1.0f, 0.4f).SetEase(Ease::OutBack));
    seq.Insert(0.8f, DOAnchorPosY(title, 0, 0.5f));
  }
  if (Bottom) seq.Insert(0.8f, DOAnchorPosY(Bottom, BottomDefaultY, 0.3f));
  if (LevelText) seq.Insert(0.8f, DOAnchorPosY(LevelText->gameObject(), LevelTextDefaultY, 0.3f));
  // MoneyButton's position speaks for all three top buttons. After a completed level they stay in
  // place and this is skipped; after the first start or a scenery change the button is 350 away
  // from rest and they slide in. The tolerance of 1 ignores small rounding differences.
  if (MoneyButton && std::abs(MoneyButton->rect().anchoredPosition.x - MoneyButtonDefaultX) > 1) {
    if (CloseBtn) seq.Insert(0.8f, DOAnchorPosX(CloseBtn, CloseBtnDefaultX, 0.3f).SetEase(Ease::OutBack));
    seq.Insert(0.8f, DOAnchorPosX(MoneyButton, MoneyButtonDefaultX, 0.3f).SetEase(Ease::OutBack));
    if (ZadaOnlineBtn) seq.Insert(0.8f, DOAnchorPosX(ZadaOnlineBtn, ZadaOnLineBtnDefaultX, 0.3f).SetEase(Ease::OutBack));
  }
  if (m_PiggyBank) m_PiggyBank->ShowEnterAni(0.8f, 0.3f);
  if (m_ExtraZadaBtn) m_ExtraZadaBtn->ShowEnterAni(0.8f, 0.3f);
  Ref<GameScene> self(this);
  seq.InsertCallback(1.0f, [self] {
    if (self) self->BuildBoard();
  });
  seq.InsertCallback(1.35f, [Callback = std::move(Callback)] {
    if (Callback) Callback();
  });
}

void GameScene::BuildBoard() {
  // Close can be pressed while the opening animation is still running, and then no board should
  // appear.
  if (CurState == GameState::GameClose || !LetterParent) return;
  if (TextPreview) TextPreview->ShowOrCloseAni(true);
  // Every position starts as null, and those without a letter stay so.
  LetterCellArray.assign(static_cast<size_t>(RowSize) * ColumnSize, nullptr);
  const Vector2 area = LetterParent->Size();
  CalCellSize(area.x, area.y);
  Ref<GameScene> self(this);
  // Cells get a function rather than a list, so each query sees the words found up to that moment.
  // Once the scene is gone it gives an empty list.
  auto found = [self] { return self ? self->LevelHistory.AnswerList : std::vector<std::string>(); };
  for (const auto& entry : LevelHistory.LetterDataDict) {
    for (const LetterData& d : entry.second) {
      // A letter outside the board is skipped, since its index could land on another cell or
      // beyond the end of the array.
      if (d.Row < 0 || d.Col < 0 || d.Row >= RowSize || d.Col >= ColumnSize) continue;
      GameObject* object = LetterCellPrefab ? LetterCellPrefab(LetterParent) : LetterCell::Build(LetterParent);
      auto* cell = object->GetComponent<LetterCell>();
      cell->Init(d, LetterScale);
      cell->FoundAnswers = found;
      const Vector2 target = CellLocalPosition(d.Row, d.Col);
      // The left part of the board comes in from the left and the rest from the right. With 5
      // columns, 5 / 2 is 2, so columns 0 and 1 start 740 to the left of their places and columns
      // 2 to 4 start 740 to the right.
      const bool fromLeft = d.Col + 1 <= ColumnSize / 2;
      object->rect().anchoredPosition = target + Vector2{fromLeft ? -CellSlideDistance : CellSlideDistance, 0};
      DOAnchorPos(object, target, 0.3f);
      LetterCellArray[static_cast<size_t>(d.Row) * ColumnSize + d.Col] = cell;
    }
  }
}

void GameScene::GameStart() {
  if (CurState == GameState::GameClose) return;
  CurState = GameState::Start;
  // The touch colour is chosen first because DrawFoundLines passes it along when it reads the
  // colours of found words.
  SetTouchColor();
  DrawFoundLines();
  if (TextPreview) TextPreview->ShowPropHintZadaAnser();
  ShowLuckyPlateCell();
  CheckGameOver();
  // The state is tested again because CheckGameOver has just run, and the guide belongs only to a
  // level still in play. It is limited to level 0 and stops appearing once its success flag is
  // stored.
  if (CurState == GameState::Start && GameLevel && GameLevel->level == 0 && !GameDefine::IsGuideGameSuccess()) {
    IsGuideing = true;
    StartGuideNext();
  }
}

// Puts the wheel token on its cell if the record names a position, that position can be read, and
// its word is still open. It needs the finished board, because the cell is looked up in
// LetterCellArray.
void GameScene::ShowLuckyPlateCell() {
  if (LuckyPlateButton* button = LuckyButton()) button->UpdateLuckyPlateNum();
  if (!LevelHistory.LuckyPlatePos || LevelHistory.LuckyPlatePos->empty()) return;
  const std::optional<LuckyPlateCell> pos = ParseLuckyPlatePos(*LevelHistory.LuckyPlatePos);
  if (!pos || IsFound(pos->Answer)) return;
  LetterCell* cell = GetLetterCell(pos->Answer, pos->Index);
  if (!cell || !m_TurntablePrefab) return;
  m_TurntableAnswer = pos->Answer;
  m_TurntableIndex = pos->Index;
  // As a child of the cell, the token moves with it and is destroyed along with the board.
  m_Turntable = m_TurntablePrefab(cell->gameObject());
  if (!m_Turntable) return;
  if (auto* token = m_Turntable->GetComponent<Turntable>()) {
    token->m_FlightLayer = gameObject();
    // The token shrinks with the cells: at half the maximum cell size its scale is 0.5.
    token->Show(CellSize / BoardMetrics::MaxCellSize, 1);
  }
  if (LuckyPlateButton* button = LuckyButton()) button->PlayLuckyAni(true);
}

LuckyPlateButton* GameScene::LuckyButton() const {
  return m_LuckyPlateBtn ? m_LuckyPlateBtn->GetComponent<LuckyPlateButton>() : nullptr;
}

void GameScene::FlyTurntable() {
  GameObject* token = m_Turntable;
  // The pointer is cleared before the flight starts, so a second call finds no token and returns.
  m_Turntable = nullptr;
  if (!token || token->IsDestroyed()) return;
  auto* turntable = token->GetComponent<Turntable>();
  // The token flies to the lucky-wheel button, or to the coin button if there is none, or to a
  // fixed point if both are missing.
  const Vector2 to = m_LuckyPlateBtn ? m_LuckyPlateBtn->WorldPosition()
                                     : (MoneyButton ? MoneyButton->WorldPosition() : Vector2{0, 900});
  Ref<GameScene> self(this);
  // Scene and token can each disappear during the flight, so both are held by Ref and tested on
  // arrival. A token without a Turntable component skips the flight and is removed at once.
  auto arrive = [self, ref = Ref<GameObject>(token)] {
    if (self)
      if (LuckyPlateButton* button = self->LuckyButton()) button->PlayLuckyAni(false);
    if (ref) GameObject::Destroy(ref.Get());
  };
  if (turntable) turntable->Find(to, 1, arrive);
  else arrive();
}

// ---------------- the first-level guide ----------------

void GameScene::ResetGuideCells() {
  for (LetterCell* cell : CurGuideLetterCell) {
    // Cells of a found word keep their look as well; only those the guide itself may have coloured
    // go back to plain.
    if (!cell || cell->State() == LetterState::ZadaShow) continue;
    if (cell->State() == LetterState::LetterShow) continue;  // a revealed letter keeps its colour
    cell->RefreshColor(false);
  }
}

// Shows the finger tracing the first word not yet found. When none is left, the guide ends and the
// success flag is stored, so GameStart will not begin it again.
void GameScene::StartGuideNext() {
  if (!IsGuideing) return;
  Tweens().Kill("GuideAni");
  const std::vector<std::string> open = GetNoAnswerList();
  if (open.empty()) {
    if (Finger) Finger->SetActive(false);
    IsGuideing = false;
    GameDefine::SetIsGuideGameSuccess(true);
    return;
  }
  CurGuideLetterCell = AnswerCells(open.front());
  if (CurGuideLetterCell.empty() || !Finger) return;
  std::vector<Vector2> points;
  for (const LetterCell* c : CurGuideLetterCell) points.push_back(c->gameObject()->WorldPosition());
  Ref<GameScene> self(this);
  // Makes the callback that colours the k-th cell. It reads the guide list when it runs, not when
  // it is made, because the list can be replaced or emptied in the meantime; hence the bounds
  // test. Cells that are already revealed are left as they are.
  auto colour = [self](size_t k) {
    return [self, k] {
      if (!self || k >= self->CurGuideLetterCell.size()) return;
      if (LetterCell* c = self->CurGuideLetterCell[k]; c && c->State() == LetterState::Normal)
        c->RefreshColor(true, self->CurTouchColor);
    };
  };
  GameObject* finger = Finger;
  // The loop has no end of its own and runs until "GuideAni" is killed. For a 4-letter word one
  // round takes 0.5 + 3 * 0.8 + 0.5 = 3.4 s, after which the cells are reset and the finger starts
  // over.
  auto seq = DOSequence(finger).SetId("GuideAni").SetLoops(-1);
  seq.AppendCallback([self, finger, first = points[0]] {
    if (!self) return;
    finger->SetWorldPosition(first);
    finger->SetActive(true);
  });
  seq.AppendInterval(0.5f).AppendCallback(colour(0));
  for (size_t k = 1; k < points.size(); ++k) {
    seq.Append(DOMove(finger, points[k], 0.8f).SetEase(Ease::InOutSine));
    seq.AppendCallback(colour(k));
  }
  seq.AppendInterval(0.5f).AppendCallback([self] {
    if (self) self->ResetGuideCells();
  });
  // Placed and shown right away, so the finger does not wait for the first callback of the
  // sequence.
  finger->SetWorldPosition(points[0]);
  finger->SetActive(true);
}

// Only the animation stops. IsGuideing stays true, so StartGuideNext can carry on with the next
// open word.
void GameScene::StopGuide() {
  if (!IsGuideing) return;
  ResetGuideCells();
  if (Finger) Finger->SetActive(false);
  Tweens().Kill("GuideAni");
}

// ---------------- completion and leaving ----------------

void GameScene::GameComplete() {
  // A repeated call must stop here, or the level would be paid for twice.
  if (CurState == GameState::GameComplete) return;
  PlaySound("level_complete_celebrate");
  CurState = GameState::GameComplete;
  if (TextPreview) TextPreview->OnGameComplete();
  PlayerDataModule& data = PlayerDataModule::Instance();
  // Read before the payments, because the chapter box, the analytics and the milestones below all
  // mean the level just finished.
  const int L = data.CurrentLevel();
  {
    // The level ends in one write with what it earned, so no close or kill can lose the coins.
    engine::Preferences::Transaction change;
    // Clears the saved record only. The LevelHistory in memory must stay intact, as its extra
    // words are counted on the next line and shown later by PlayGameComplete.
    LevelProgress::ClearPreferences();
    m_PiggyBankBefore = RewardPayments::CompleteLevel(data, static_cast<int>(LevelHistory.ExtraList.size()));
    m_ChapterCoins = RewardPayments::PayChapterBox(data, L + 1);
    change.Commit();
  }
  Ref<GameScene> self(this);
  GameCloseAni(1.2f, true, [self] {
    if (self) self->PlayGameComplete();
  });
  SendAnalytics("Play_Game_CompleteLevel", std::to_string(L));
  // Counted from 0, 19 is the twentieth level; likewise 79 below is the eightieth. Each flag is
  // cleared as its event is sent, so replaying the level does not report it again.
  if (L == 19 && GameDefine::IsFirstPass20Level()) {
    GameDefine::SetIsFirstPass20Level(false);
    SendAnalytics("Play_Game_Pass20Level");
    if (AnalyticsManager::CheckInstance()) AnalyticsManager::Instance().SendUnlockAchievementEvent("Play_Game_Pass20Level");
  }
  if (L == 79 && GameDefine::IsFirstPass80Level()) {
    GameDefine::SetIsFirstPass80Level(false);
    SendAnalytics("Play_Game_Pass80Level");
  }
}

void GameScene::PlayGameComplete() {
  // The player may have pressed Close while the closing animation ran; the scene is then on its
  // way home and must not open the panel.
  if (CurState != GameState::GameComplete) return;
  Ref<GameScene> self(this);
  // Runs after the coins have flown, or at once when there is no collector. The state is tested a
  // second time inside, since Close can also come during the flight.
  auto next = [self] {
    if (!self) return;
    // The extra-word button stayed for the coins; it leaves once they are in the bank.
    if (self->m_ExtraZadaBtn && !self->LevelHistory.ExtraList.empty()) {
      self->m_ExtraZadaBtn->Detach();
      self->m_ExtraZadaBtn->ShowExistAni(0, 0.3f, false);
    }
    if (self->CurState != GameState::GameComplete) return;
    // Without a completion panel the next level loads directly, and the slower scenery-change path
    // is taken only when UpdateTheme returns true.
    if (self->GameCompletePanel) self->GameCompletePanel->Show(self->LevelHistory, self->m_ChapterCoins);
    else self->Load(ThemeSwapController::CheckInstance() && ThemeSwapController::Instance().UpdateTheme());
  };
  const int words = static_cast<int>(LevelHistory.ExtraList.size());
  if (m_ExtraCoins) m_ExtraCoins->CollectExtraCoins(words, m_PiggyBankBefore, next);
  else next();
}

// Clears the screen after DelayTime. The board leaves on a TimeManager wait and the screen
// elements on a tween sequence, both using the same delay. A completed level keeps the top buttons
// and the bank in place for the next one; leaving sends them out too. With 0.3 s tweens, Callback
// comes about 1.5 s after completion and 0.4 s after Close.
void GameScene::GameCloseAni(float DelayTime, bool isComplete, std::function<void()> Callback) {
  Ref<GameScene> self(this);
  TimeManager::Instance().WaitForAction(DelayTime, [self] {
    if (!self) return;
    self->DestroyAllLineSpace();
    for (LetterCell* cell : self->LetterCellArray) {
      if (!cell) continue;
      GameObject* o = cell->gameObject();
      // The same split as in BuildBoard, so each cell leaves by the side it came from.
      const bool right = cell->Col + 1 > self->ColumnSize / 2;
      DOAnchorPosX(o, o->rect().anchoredPosition.x + (right ? CellSlideDistance : -CellSlideDistance), 0.2f);
    }
  });
  Tweens().Kill("GameCloseAni");
  auto seq = DOSequence(gameObject()).SetId("GameCloseAni");
  if (ThemeTitle) seq.Insert(DelayTime, DOScale(ThemeTitle->gameObject(), 0.0f, 0.3f));
  if (Bottom) seq.Insert(DelayTime, DOAnchorPosY(Bottom, BottomAniY, 0.3f));
  if (LevelText) seq.Insert(DelayTime, DOAnchorPosY(LevelText->gameObject(), LevelTextAniY, 0.3f));
  if (!isComplete) {
    if (CloseBtn) seq.Insert(DelayTime, DOAnchorPosX(CloseBtn, CloseBtnAniX, 0.3f).SetEase(Ease::InBack));
    if (MoneyButton) seq.Insert(DelayTime, DOAnchorPosX(MoneyButton, MoneyButtonAniX, 0.3f).SetEase(Ease::InBack));
    if (ZadaOnlineBtn)
      seq.Insert(DelayTime, DOAnchorPosX(ZadaOnlineBtn, ZadaOnLineBtnAniX, 0.3f).SetEase(Ease::InBack));
    if (m_PiggyBank) m_PiggyBank->ShowExistAni(DelayTime, 0.3f);
  }
  seq.InsertCallback(DelayTime, [self] {
    if (self && self->TextPreview) self->TextPreview->ShowOrCloseAni(false);
  });
  // At a completed level with extra words the button stays for the coins.
  if (m_ExtraZadaBtn && !(isComplete && !LevelHistory.ExtraList.empty()))
    m_ExtraZadaBtn->ShowExistAni(DelayTime, 0.3f, !isComplete);
  seq.OnComplete([Callback = std::move(Callback)] {
    if (Callback) Callback();
  });
}

// The click sounds on every press, but only the first one closes. Setting GameClose also keeps a
// pending BuildBoard or GameStart from acting on a scene that is leaving.
void GameScene::Close() {
  PlaySound("click");
  if (CurState == GameState::GameClose) return;
  CurState = GameState::GameClose;
  StopGuide();
  GameCloseAni(0.1f, false, [] {
    if (GameManager::Instance) GameManager::Instance->DirecToHome();
  });
  SendAnalytics("Click_Game_Close");
}

void GameScene::ClickAndroidBackBtn(EventInfo&) {
  // Back is ignored during the opening, after completion and while already closing.
  if (CurState == GameState::Start) Close();
}

void GameScene::OnClickShopBtn() {
  SendAnalytics("Click_ShopCart_Game");
  UIManager::Instance().ShowUI(UIPath::FreeCoinsPanel);
}

void GameScene::ClickZadaOnlineBtn() {
  PlaySound("click");
  // std::any stores its own copy of the list, so the panel shows the words found up to this press.
  UIManager::Instance().ShowUI(UIPath::DictionaryPanel, {std::any(LevelHistory.AnswerList)});
}

// The button stays hidden until at least one word is found. The scale is set back to 1 when not
// animating, in case an earlier growth was cut short.
void GameScene::ShowDictionaryButton(bool animate) {
  if (!ZadaOnlineBtn) return;
  const bool shown = !LevelHistory.AnswerList.empty();
  ZadaOnlineBtn->SetActive(shown);
  if (!shown) return;
  if (animate) {
    ZadaOnlineBtn->rect().localScale = {0, 0, 0};
    DOScale(ZadaOnlineBtn, 1.0f, 0.3f);
  } else {
    ZadaOnlineBtn->rect().localScale = {1, 1, 1};
  }
}

void GameScene::RefreshThemeLine() {
  if (!TextPreview || !TextPreview->GameThemeText) return;
  const size_t total = LevelHistory.LetterDataDict.size();
  // Both sizes are unsigned, so the comparison keeps the subtraction from wrapping round if more
  // answers are recorded than the level has.
  const size_t left = total > LevelHistory.AnswerList.size() ? total - LevelHistory.AnswerList.size() : 0;
  // With 5 words and none found this reads "FIND 5 WORDS"; with 4 found, "1 WORD LEFT". Two extra
  // words add "+2 BONUS" at the end.
  std::string line = left == total ? "FIND " + std::to_string(total) + (total == 1 ? " WORD" : " WORDS")
                                   : std::to_string(left) + (left == 1 ? " WORD LEFT" : " WORDS LEFT");
  if (const size_t extra = LevelHistory.ExtraList.size(); extra > 0)
    line += "   +" + std::to_string(extra) + " BONUS";
  TextPreview->GameThemeText->text = line;
}

// ---------------- retention ----------------

void GameScene::RetentionEvents() {
  // The first-open time is stored as text and must be a whole number from start to end; an empty
  // text or one with trailing characters ends the method without any event.
  const std::string text = PlayerPrefsUtil::GetString(GameDefine::AppFirstOpen);
  int64_t binary = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, binary);
  if (text.empty() || ec != std::errc() || ptr != end) return;
  const int D = (DateTime::UtcNow() - DateTime::FromBinary(binary)).Days();
  // Each milestone has its own flag, cleared when its event is sent, so it is reported once.
  // Someone who first returns on day 9 gets the seven-day, three-day and one-day events in a
  // single call.
  if (D >= 3 && D <= 6) {
    if (GameDefine::IsFirstActiveThreeDay()) {
      GameDefine::SetIsFirstActiveThreeDay(false);
      SendAnalytics("ActiveThreeDay");
      KochavaAttributionHandler::SendStandardEvent(sdk::AttributionEventType::TutorialComplete);
    }
  } else if (D >= 7) {
    if (GameDefine::IsFirstActiveSevenDay()) {
      GameDefine::SetIsFirstActiveSevenDay(false);
      SendAnalytics("ActiveSevenDay");
      KochavaAttributionHandler::SendStandardEvent(sdk::AttributionEventType::Search);
    }
    if (GameDefine::IsFirstActiveThreeDay()) {
      GameDefine::SetIsFirstActiveThreeDay(false);
      SendAnalytics("ActiveThreeDay");
      KochavaAttributionHandler::SendStandardEvent(sdk::AttributionEventType::TutorialComplete);
    }
  }
  // Kept apart from the chain above, so the one-day event goes out on any later day if it has not
  // been sent yet; on days 1 and 2 it is the only one.
  if (D >= 1 && GameDefine::IsFristActiveOneDay()) {
    GameDefine::SetIsFristActiveOneDay(false);
    SendAnalytics("ActiveOneDay");
    if (AnalyticsManager::CheckInstance()) AnalyticsManager::Instance().SendOneDayRetain();
    KochavaAttributionHandler::SendStandardEvent(sdk::AttributionEventType::Rating);
  }
}
