#pragma once
// The lucky wheel ("Prefabs/TurnTablePanel"). The first spin of an opening spends a held spin;
// the reward is won (and stored as owed) the moment the wheel starts, so closing the panel, or
// the game dying, while it turns still pays it. After a spin: collect, multiply the reward by
// its rate with a rewarded video, and up to two more spins by video. Built fresh each opening.
#include <optional>

#include "engine/Tweens.h"
#include "engine/Ui.h"
#include "screens/UIBase.h"
#include "storage/RewardInfo.h"

class ButtonTouchEffect;
class TurntableItem;
class TurntableNeedle;

enum class PlateState { None = 0, Rotate = 1, End = 2 };

class TurnTablePanel : public UIBase {
 public:
  static constexpr int SpinAgainAllCount = 2;
  static constexpr float CellAngle = 45, LandingMargin = 17.5f;
  static constexpr const char* PlacementName = "Lucky_Spin";

  ButtonTouchEffect* SpinAgainButton = nullptr;
  ButtonTouchEffect* WatchAdButton = nullptr;
  ButtonTouchEffect* RotateButton = nullptr;
  ButtonTouchEffect* ColletTextButton = nullptr;
  engine::Button* CloseButton = nullptr;
  engine::GameObject* RotateObj = nullptr;    // the turning part of the wheel
  engine::GameObject* WheelDisc = nullptr;    // the disc under the cells, part of RotateObj
  engine::Text* RateText = nullptr;
  engine::Text* SpinAgainText = nullptr;
  engine::GameObject* CenterImage = nullptr;
  TurntableItem* TurntableMoneyItem = nullptr;
  std::vector<TurntableItem*> m_TurntableItemList;
  engine::GameObject* SuccessPan = nullptr;
  engine::Text* SuccessText = nullptr;
  engine::GameObject* m_CoinsImage = nullptr;
  engine::GameObject* m_ShuffleImage = nullptr;
  engine::GameObject* m_HintLetterImage = nullptr;
  engine::GameObject* m_HintZadaImage = nullptr;
  TurntableNeedle* PlateNeedle = nullptr;
  engine::SequenceHandle m_RotateSequence;

  float Angle = 0;
  int SelectIndex = -1;
  std::optional<RewardInfo> m_RewardInfo;
  PlateState CurPlateState = PlateState::None;
  bool m_IsRate = false;
  int m_SpinAgainCount = SpinAgainAllCount;
  // Scripts choose the next spin's cell instead of the draw (one spin only).
  std::optional<int> NextCellForTest;

  TurnTablePanel();
  void Start() override;
  void OnCloseOver() override;

  void StartRotate();
  void CollectTextClick();
  void DoubledClick();
  void SpinAgainClick();
  void CloseClick();
  void AddReward();

  // The wheel rotations (degrees) at which cell `index` stops under the pointer.
  static float LandingLow(int index) { return -CellAngle * index - LandingMargin; }
  static float LandingHigh(int index) { return -CellAngle * index + LandingMargin; }
  // The cell under the pointer at wheel rotation `degrees`.
  static int CellUnderPointer(float degrees);

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void OnRotateFinish();
  void OnDoubledSuccess();
  void ShowWheel(bool shown, float time);
  void ShowNotReady();
  void WatchVideoThen(void (*onWatched)(TurnTablePanel&));
  void StopSparkle();
  void StartSparkle();
  int ShownAmount() const;
  bool m_Closing = false;
  bool m_Started = false;
};

// Registers the prefab under "Prefabs/TurnTablePanel".
void RegisterTurnTablePanel();
