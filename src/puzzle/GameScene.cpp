/*
 * Brings the play screen up, tears it down, and turns the level record into cells and coloured
 * bands. Awake hooks up the events, Start wires the buttons and count subscriptions and puts off
 * the first Load by one frame, and OnDestroy undoes the registrations. The record methods pass
 * straight through to m_Progress, while the board methods translate rows, columns and answers into
 * the views held in LetterCellArray. Those lookups and positions depend on RowSize, ColumnSize and
 * the cell measures, so a level must be loaded and CalCellSize run before anything is placed.
 */
#include "puzzle/GameScene.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "services/analytics/AnalyticsManager.h"
#include "engine/Log.h"
#include "core/BoardMetrics.h"
#include "puzzle/GameColors.h"
#include "puzzle/LetterCell.h"
#include "puzzle/LineSpace.h"
#include "puzzle/LineSpaceLayout.h"
#include "puzzle/TextPreview.h"
#include "screens/EffectLayerManager.h"
#include "screens/ObjectPoolManager.h"
#include "services/audio/AudioModule.h"
#include "storage/PlayerDataModule.h"

using namespace engine;

GameScene* GameScene::Instance = nullptr;

// No level is known yet; m_Progress receives one through Begin when Load runs.
GameScene::GameScene() : m_Progress(PlayerDataModule::Instance(), LevelProgress::SaveToPreferences) {}

namespace {
constexpr size_t kSoundLogLimit = 64;
}

// ---------------- lifecycle ----------------

void GameScene::Awake() {
  // A newly awakened scene takes over the shared pointer, even if an older one has not been
  // destroyed yet.
  Instance = this;
  // One pointer only: the engine follows the primary pointer and nothing else.
  EventManager::Instance().RegisterEvent(EventName::UI_EVENT_BACK_ESCAPE,
                                         EventDelegateCallback::Bind(this, &GameScene::ClickAndroidBackBtn));
  EventManager::Instance().RegisterEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM,
                                         EventDelegateCallback::Bind(this, &GameScene::RefreshMoney));
}

void GameScene::Start() {
  AudioModule::Instance().PlayGameBackgroundMusic();

  // The callbacks below may fire after the scene is gone, so they hold a Ref and test it instead
  // of capturing a bare this.
  Ref<GameScene> self(this);
  auto connect = [self](Button* button, void (GameScene::*method)()) {
    if (button)
      button->AddListener([self, method] {
        if (self) (self.Get()->*method)();
      });
  };
  connect(PropShuffleBtn, &GameScene::ClickShuffleBtn);
  connect(PropHintLetterBtn, &GameScene::ClickHintLetterBtn);
  connect(PropHintZadaBtn, &GameScene::ClickHintZadaBtn);
  if (ZadaOnlineBtn)
    connect(ZadaOnlineBtn->GetComponent<Button>(), &GameScene::ClickZadaOnlineBtn);
  if (CloseBtn) connect(CloseBtn->GetComponent<Button>(), &GameScene::Close);
  if (MoneyButton) connect(MoneyButton->GetComponent<Button>(), &GameScene::OnClickShopBtn);

  if (EffectLayerManager::Instance) EffectLayerManager::Instance->LoadCurrentThemeEffectLayer(false);

  PlayerDataModule& data = PlayerDataModule::Instance();
  // The returned ids are kept because OnDestroy needs them to remove these subscriptions.
  m_ShuffleSub = data.SetPropShuffleNumChange.Add([self](int32_t n) {
    if (self) self->RefreshShuffleCount(n);
  });
  m_HintLetterSub = data.SetPropHintLetterNumChange.Add([self](int32_t n) {
    if (self) self->RefreshPropHintLetterCount(n);
  });
  m_HintZadaSub = data.SetPropHintZadaNumChange.Add([self](int32_t n) {
    if (self) self->RefreshHintZadaPropCount(n);
  });
  m_CoinSub = data.SetCoinCountChange.Add([self](int32_t n) {
    if (self && self->CoinText) self->CoinText->text = std::to_string(n);
  });
  // The subscription reports changes only, so the starting number is written by hand. It is
  // already in place when CheckDailyReward runs, so a coin change announced there reaches the
  // label.
  if (CoinText) CoinText->text = std::to_string(data.Coin());
  data.CheckDailyReward();

  // Everything is parked at its waiting coordinate so that GameOpenAni can slide it in.
  // MoneyButton's offset matters most: GameOpenAni reads it to decide whether the top buttons need
  // to move.
  if (Bottom) Bottom->rect().anchoredPosition.y = BottomAniY;
  if (LevelText) LevelText->gameObject()->rect().anchoredPosition.y = LevelTextAniY;
  if (CloseBtn) CloseBtn->rect().anchoredPosition.x = CloseBtnAniX;
  if (MoneyButton) MoneyButton->rect().anchoredPosition.x = MoneyButtonAniX;
  if (ZadaOnlineBtn) ZadaOnlineBtn->rect().anchoredPosition.x = ZadaOnLineBtnAniX;

  RetentionEvents();
  StartCoroutine(LoadAfterSceneChange());
}

// The scene change clears every tween right after this scene's first frame; the opening
// animation starts after that.
Routine GameScene::LoadAfterSceneChange() {
  co_await NextFrame();
  Load();
}

void GameScene::OnDestroy() {
  // The managers may already be gone at shutdown, so each is checked before it is used.
  if (EventManager::CheckInstance()) {
    EventManager::Instance().RemoveEvent(EventName::UI_EVENT_BACK_ESCAPE,
                                         EventDelegateCallback::Bind(this, &GameScene::ClickAndroidBackBtn));
    EventManager::Instance().RemoveEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM,
                                         EventDelegateCallback::Bind(this, &GameScene::RefreshMoney));
  }
  if (PlayerDataModule::CheckInstance()) {
    PlayerDataModule& data = PlayerDataModule::Instance();
    data.SetPropShuffleNumChange.Remove(m_ShuffleSub);
    data.SetPropHintLetterNumChange.Remove(m_HintLetterSub);
    data.SetPropHintZadaNumChange.Remove(m_HintZadaSub);
    data.SetCoinCountChange.Remove(m_CoinSub);
  }
  // Connectors parked in the pool outlive the scene; the ones still on the board go with it.
  TouchSelectLineSpaceList.clear();
  // If a newer scene has already set Instance in its Awake, its pointer must survive the end of
  // this one.
  if (Instance == this) Instance = nullptr;
}

void GameScene::RefreshMoney(EventInfo&) {
  if (CoinText) CoinText->text = std::to_string(PlayerDataModule::Instance().Coin());
}

void GameScene::PlaySound(const std::string& name) {
  AudioModule::Instance().PlayAudioEffect(name);
  // The oldest name makes room first, so the log holds at most 64 entries: the 65th sound pushes
  // out the first.
  if (PlayedSounds.size() >= kSoundLogLimit) PlayedSounds.erase(PlayedSounds.begin());
  PlayedSounds.push_back(name);
}

void GameScene::SendAnalytics(const std::string& event, const std::string& value) {
  if (value.empty()) AnalyticsManager::SendNamed(event);
  else AnalyticsManager::SendNamed(event, {{"param", value}});
}

// ---------------- record ----------------

std::optional<::LevelHistory> GameScene::GetLevelHistory() const {
  // The saved record is looked up by level, so Load has to assign GameLevel before it calls this.
  if (!GameLevel) return std::nullopt;
  return LevelProgress::LoadFromPreferences(*GameLevel);
}

void GameScene::SaveLevelHistroy() { m_Progress.Save(); }

void GameScene::SaveLetter(const std::string& answer, int index, Color colour) {
  m_Progress.SaveLetter(answer, index, colour);
}

void GameScene::SaveExtralZada(const std::string& ExtralZada) { m_Progress.SaveExtralZada(ExtralZada); }

std::vector<std::string> GameScene::GetNoAnswerList() const { return m_Progress.GetNoAnswerList(); }

bool GameScene::IsFound(const std::string& answer) const { return m_Progress.IsFound(answer); }

// ---------------- board views ----------------

LetterCell* GameScene::CellAt(int32_t row, int32_t col) const {
  // Gives null for a position off the board, for one without a letter, and while LetterCellArray
  // is empty between Load and BuildBoard. The index is row-major: with 5 columns, row 2 and column
  // 3 give 2 * 5 + 3 = 13.
  if (row < 0 || col < 0 || row >= RowSize || col >= ColumnSize) return nullptr;
  const size_t i = static_cast<size_t>(row) * ColumnSize + col;
  return i < LetterCellArray.size() ? LetterCellArray[i] : nullptr;
}

// Here index counts letters within the answer, not board positions. An unknown answer or an index
// past its last letter gives null.
LetterCell* GameScene::GetLetterCell(const std::string& Answer, int index) const {
  const auto* cells = LevelHistory.LetterDataDict.Find(Answer);
  if (!cells || index < 0 || index >= static_cast<int>(cells->size())) return nullptr;
  return CellAt((*cells)[index].Row, (*cells)[index].Col);
}

// Cells come in the answer's stored letter order. Letters without a view are left out, so the list
// can be shorter than the answer and is empty before the board is built.
std::vector<LetterCell*> GameScene::AnswerCells(const std::string& Answer) const {
  std::vector<LetterCell*> list;
  const auto* cells = LevelHistory.LetterDataDict.Find(Answer);
  if (!cells) return list;
  for (const LetterData& d : *cells)
    if (LetterCell* c = CellAt(d.Row, d.Col)) list.push_back(c);
  return list;
}

void GameScene::CalCellSize(float width, float height) {
  const BoardMetrics::CellShape shape = BoardMetrics::CalCellSize(width, height, RowSize, ColumnSize);
  CellSize = shape.CellSize;
  LetterScale = shape.LetterScale;
  SpaceSzie = shape.SpaceSzie;
}

// Rebuilds the shape from the stored measures, so cells and connectors placed after the same
// CalCellSize call line up.
Vector2 GameScene::CellLocalPosition(int32_t row, int32_t col) const {
  const BoardMetrics::CellShape shape{CellSize, LetterScale, SpaceSzie};
  const BoardMetrics::Point p = BoardMetrics::CellCenter(shape, RowSize, ColumnSize, row, col);
  return {p.x, p.y};
}

std::vector<LineSpace*> GameScene::RefreshNewLineSpace(const std::vector<LetterCell*>& CellList, Color Color) {
  std::vector<LineSpace*> lines;
  if (CellList.size() < 2 || !LineSpaceParent) return lines;
  std::vector<LineSpaceLayout::CellPos> positions;
  positions.reserve(CellList.size());
  for (const LetterCell* c : CellList) positions.push_back({c->Row, c->Col});
  const LineSpaceLayout::Plan plan = LineSpaceLayout::Build(positions);
  // Half of one cell plus its gap: size 100 and gap 10 give 55, so a connector with dx 1 and dy 0
  // sits 55 to the right of its starting cell's centre.
  const float h = (CellSize + SpaceSzie) / 2;
  lines.reserve(plan.connectors.size());
  for (const LineSpaceLayout::Connector& c : plan.connectors) {
    // A pooled connector may carry the parent, scale, rotation and colour of its last use, so all
    // of them are set again below, whichever way the object was obtained.
    GameObject* object = ObjectPoolManager::Instance().Get("LineSpace");
    if (!object) object = LineSpacePrefab ? LineSpacePrefab(LineSpaceParent) : LineSpace::Build(LineSpaceParent);
    object->SetParent(LineSpaceParent);
    object->SetAsLastSibling();
    object->SetName("LineSpace");
    RectTransform& rect = object->rect();
    rect.localScale = {LetterScale, LetterScale, LetterScale};
    const LetterCell* from = CellList[static_cast<size_t>(c.from)];
    rect.anchoredPosition = CellLocalPosition(from->Row, from->Col) + Vector2{c.dx * h, c.dy * h};
    rect.localRotationZ = c.vertical ? 90.0f : 0.0f;
    auto* line = object->GetComponent<LineSpace>();
    line->Refresh(Color, c.shadow);
    lines.push_back(line);
  }
  // Corners refer to connectors by their place in the plan, so this waits until all lines exist.
  // The loop above must push exactly one line per connector, in plan order, or these indices and
  // those of the next loop would miss.
  for (const LineSpaceLayout::Corner& corner : plan.corners)
    lines[static_cast<size_t>(corner.target)]->RefreshTriangleShadow(corner.black, corner.white);
  // Vertical pieces go on top: where a band turns they cover the shade under the horizontal
  // piece's turning end, whichever way the word was traced.
  for (size_t i = 0; i < lines.size(); ++i)
    if (plan.connectors[i].vertical) lines[i]->gameObject()->SetAsLastSibling();
  return lines;
}

// Clearing the list afterwards keeps a connector from being pushed into the pool twice.
void GameScene::RecoveryLineSpace() {
  for (LineSpace* line : TouchSelectLineSpaceList)
    if (line) ObjectPoolManager::Instance().Push(line->gameObject());
  TouchSelectLineSpaceList.clear();
}

void GameScene::DestroyAllLineSpace() {
  // The swipe's connectors go to the pool before the children are destroyed; the other way round,
  // the list would hand destroyed objects to the pool.
  RecoveryLineSpace();
  if (!LineSpaceParent) return;
  for (int i = LineSpaceParent->childCount() - 1; i >= 0; --i) {
    GameObject* child = LineSpaceParent->GetChild(i);
    DOKill(child);
    GameObject::Destroy(child);
  }
}

// The returned connectors are not kept in TouchSelectLineSpaceList, so RecoveryLineSpace leaves
// the bands of found words alone. An answer's colour is read from its first letter.
void GameScene::DrawFoundLines() {
  for (const std::string& answer : LevelHistory.AnswerList) {
    const auto* cells = LevelHistory.LetterDataDict.Find(answer);
    if (!cells || cells->empty()) continue;
    const Color color = GameColors::Parse((*cells)[0].ColorStr.value_or(""), CurTouchColor);
    RefreshNewLineSpace(AnswerCells(answer), color);
  }
}
