#pragma once
// The play controller: the single object of the "GameScene" scene that runs a level from its
// opening animation to its completion. The record and its rules live in LevelProgress; the
// controller draws what the record says. Split by responsibility:
//   GameScene.cpp       lifecycle, the record, the board views and their bands
//   GameSceneSwipe.cpp  the swipe from press to release and the judging of a word
//   GameSceneProps.cpp  shuffle, hint letter, hint word and the prop bar
//   GameSceneFlow.cpp   loading, opening and closing, the guide, the wheel token, completion
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/EventInfo.h"
#include "engine/InputStack.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"
#include "core/BoardMetrics.h"
#include "puzzle/GameState.h"
#include "puzzle/LevelHistory.h"
#include "puzzle/LevelProgress.h"
#include "storage/PuzzleLevel.h"
#include "storage/RewardInfo.h"
#include "storage/SetCountChange.h"

class LetterCell;
class LineSpace;
class TextPreview;
class ExtraZadaBtn;
class ExtraCoinsCollector;
class PiggyBank;
class LuckyPlateButton;
class GameCompletePanel;

class GameScene : public engine::InputComponent {
  // First among the members: the public LevelHistory below refers into it.
  LevelProgress m_Progress;

 public:
  static GameScene* Instance;

  GameScene();

  // Anchored coordinates of the screen elements: where they rest in play and where they wait.
  static constexpr float BottomDefaultY = 150, BottomAniY = -640;
  static constexpr float LevelTextDefaultY = -73.5f, LevelTextAniY = 350;
  static constexpr float CloseBtnDefaultX = 74.5f, CloseBtnAniX = -230;
  static constexpr float MoneyButtonDefaultX = 0, MoneyButtonAniX = 350;
  static constexpr float ZadaOnLineBtnDefaultX = 221, ZadaOnLineBtnAniX = -84;

  // ---- screen elements (set by the scene builder) ----
  engine::Text* ThemeTitle = nullptr;
  engine::Text* LevelText = nullptr;
  engine::GameObject* Bottom = nullptr;
  engine::GameObject* CloseBtn = nullptr;
  engine::GameObject* ZadaOnlineBtn = nullptr;
  engine::GameObject* MoneyButton = nullptr;
  engine::Text* CoinText = nullptr;  // the stand-in coin counter's number
  ExtraZadaBtn* m_ExtraZadaBtn = nullptr;
  ::PiggyBank* m_PiggyBank = nullptr;
  ExtraCoinsCollector* m_ExtraCoins = nullptr;  // the level-end coin flight into the bank
  ::TextPreview* TextPreview = nullptr;
  engine::GameObject* Finger = nullptr;
  ::GameCompletePanel* GameCompletePanel = nullptr;
  engine::GameObject* m_LuckyPlateBtn = nullptr;
  engine::GameObject* LetterParent = nullptr;
  engine::GameObject* LineSpaceParent = nullptr;
  engine::GameObject* TouchLetterParticle = nullptr;
  std::function<engine::GameObject*(engine::GameObject*)> LetterCellPrefab;
  std::function<engine::GameObject*(engine::GameObject*)> LineSpacePrefab;
  std::function<engine::GameObject*(engine::GameObject*)> m_TurntablePrefab;

  engine::Button* PropShuffleBtn = nullptr;
  engine::Button* PropHintLetterBtn = nullptr;
  engine::Button* PropHintZadaBtn = nullptr;
  engine::Text* ShuffleCountText = nullptr;
  engine::Text* PropHintLetterCountText = nullptr;
  engine::Text* PropHintZadaCountText = nullptr;
  engine::GameObject* HasPropShuffle = nullptr;
  engine::GameObject* NoHasPropShuffle = nullptr;
  engine::GameObject* HasPropHintLetter = nullptr;
  engine::GameObject* NoHasPropHintLetter = nullptr;
  engine::GameObject* HasPropHintZada = nullptr;
  engine::GameObject* NoHasPropHintZada = nullptr;

  // ---- level ----
  std::optional<PuzzleLevel> GameLevel;
  ::LevelHistory& LevelHistory = m_Progress.History;
  GameState CurState = GameState::ShowTheme;

  // Sounds asked for by the play screen, newest last (automation reads them).
  std::vector<std::string> PlayedSounds;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // ---- record ----
  void SaveLetter(const std::string& answer, int index, engine::Color colour);
  void SaveAnswer(const std::string& Answer, engine::Color Colour);
  void SaveExtralZada(const std::string& ExtralZada);
  std::vector<std::string> GetNoAnswerList() const;
  bool IsFound(const std::string& answer) const;

  // ---- board ----
  LetterCell* CellAt(int32_t row, int32_t col) const;
  std::vector<LetterCell*> AnswerCells(const std::string& Answer) const;
  // The cells of the swipe in progress, in the order traced.
  const std::vector<LetterCell*>& TracedCells() const { return TouchSelectLetter; }

  // ---- flow ----
  void Load();
  void Load(bool isChangeScenery);
  void Close();
  void OnClickShopBtn();

 private:
  static constexpr float CellSlideDistance = 740;

  // ---- record ----
  std::optional<::LevelHistory> GetLevelHistory() const;
  void SaveLevelHistroy();
  bool PayProp(PropType type);

  // ---- board views ----
  LetterCell* GetLetterCell(const std::string& Answer, int index) const;
  std::vector<LineSpace*> RefreshNewLineSpace(const std::vector<LetterCell*>& CellList, engine::Color Color);
  void RecoveryLineSpace();
  void DestroyAllLineSpace();
  void DrawFoundLines();
  // Cell size and centres for the current board in an area of `width` x `height`.
  void CalCellSize(float width, float height);
  engine::Vector2 CellLocalPosition(int32_t row, int32_t col) const;
  void BuildBoard();

  // ---- swipe ----
  // The board takes the pointer only in play; a panel or an ad above it gets it first.
  bool OnPointer(const engine::PointerEvent& event) override;
  void ShootRayCheckLetter(engine::Vector2 pointer);
  void SetSelectLetter(LetterCell* Letter);
  void RemoveLetterAni(int Index);
  engine::Routine RemoveLetterRoutine(std::vector<engine::Ref<LetterCell>> removed);
  bool IsAdjacentLetter(const LetterCell* l1, const LetterCell* l2) const;
  void SetTextPreview();
  void DoCheckAnswer();
  bool IsExtralZada(const std::string& Answer) const;
  void SetTouchColor();
  void CheckGameOver();
  void ReleaseSwipe();
  void ClearSwipe();

  // ---- props ----
  void RefreshShuffleCount(int Count);
  void RefreshPropHintLetterCount(int Count);
  void RefreshHintZadaPropCount(int Count);
  void RefreshPropCounts();
  void ClickShuffleBtn();
  bool Shuffle();
  void OnShuffleDone();
  void ResyncBoardFromRecord();
  void ClickHintLetterBtn();
  void ClickHintZadaBtn();
  void SetTipLetterCellColor();
  void CheckFirstUseProp();

  // ---- flow ----
  engine::Routine LoadAfterSceneChange();
  void GameOpenAni(std::function<void()> Callback);
  void GameStart();
  void ShowLuckyPlateCell();
  void FlyTurntable();
  LuckyPlateButton* LuckyButton() const;
  void StartGuideNext();
  void StopGuide();
  void ResetGuideCells();
  void GameComplete();
  void PlayGameComplete();
  void GameCloseAni(float DelayTime, bool isComplete, std::function<void()> Callback);
  void ClickAndroidBackBtn(EventInfo& Info);
  void RetentionEvents();
  void ClickZadaOnlineBtn();
  void ShowDictionaryButton(bool animate);
  void RefreshThemeLine();
  void RefreshMoney(EventInfo& Info);

  // Plays a sound through the audio module and notes it for automation.
  void PlaySound(const std::string& name);
  static void SendAnalytics(const std::string& event, const std::string& value = "");

  // ---- board ----
  int32_t RowSize = 5, ColumnSize = 5;
  float CellSize = BoardMetrics::MaxCellSize, LetterScale = 1, SpaceSzie = BoardMetrics::DefaultSpace;
  std::vector<LetterCell*> LetterCellArray;  // RowSize x ColumnSize, row-major; null where no letter

  // ---- swipe ----
  std::vector<LetterCell*> TouchSelectLetter;
  std::vector<LineSpace*> TouchSelectLineSpaceList;
  LetterCell* CurTouchLetter = nullptr;
  bool IsPointCardDown = false;
  float MousePressTime = std::numeric_limits<float>::lowest();
  engine::Color CurTouchColor = engine::Color::White();

  // ---- guide and wheel token ----
  bool IsGuideing = false;
  std::vector<LetterCell*> CurGuideLetterCell;
  engine::GameObject* m_Turntable = nullptr;  // the live token on its cell
  std::string m_TurntableAnswer;
  int m_TurntableIndex = -1;

  SetCountChange::Id m_ShuffleSub = 0, m_HintLetterSub = 0, m_HintZadaSub = 0, m_CoinSub = 0;
  int m_PiggyBankBefore = 0;  // the bank's content before the level's end paid into it
  int m_ChapterCoins = 0;     // the chapter box paid with the level's end
};
