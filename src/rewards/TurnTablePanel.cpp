/*
 * Runs a prize wheel whose result is settled before it moves. StartRotate draws a reward, records
 * it through RewardPayments and turns the wheel to the matching cell; OnRotateFinish then swaps
 * the wheel for the result and offers collecting or a multiplying video. CollectTextClick pays and
 * either offers another spin or closes the panel. CurPlateState goes from None to Rotate to End
 * and back to None, so a reward is collected only after a finished spin, while m_Closing keeps
 * late video callbacks from acting on a closing panel. What is paid comes from RewardPayments, not
 * from the displayed amount.
 */
#include "rewards/TurnTablePanel.h"

#include <cmath>
#include <string>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "core/TimeManager.h"
#include "engine/Random.h"
#include "rewards/AddCoinInfo.h"
#include "rewards/TurntableItem.h"
#include "rewards/TurntableNeedle.h"
#include "screens/UIManager.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioModule.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/RewardPayments.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;

namespace {

void Send(const char* event) { AnalyticsManager::SendNamed(event); }

void SetShown(ButtonTouchEffect* button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

TurnTablePanel::TurnTablePanel() {
  ShowType = PanelShowType::Largen;
  UiType = UIType::Panel;
}

int TurnTablePanel::CellUnderPointer(float degrees) {
  // Turning by -45 degrees brings the next cell under the pointer, hence the minus sign: -90 gives
  // cell 2. The second modulo step lifts negative remainders, so +45 gives -1 and then 7, and full
  // turns drop out.
  const int k = static_cast<int>(std::lround(-degrees / CellAngle));
  return ((k % 8) + 8) % 8;
}

void TurnTablePanel::Start() {
  m_Started = true;
  Ref<TurnTablePanel> self(this);
  auto wire = [self](ButtonTouchEffect* button, void (TurnTablePanel::*method)()) {
    if (button)
      button->AddListener([self, method] {
        if (self) (self.Get()->*method)();
      });
  };
  wire(RotateButton, &TurnTablePanel::StartRotate);
  wire(SpinAgainButton, &TurnTablePanel::SpinAgainClick);
  wire(WatchAdButton, &TurnTablePanel::DoubledClick);
  wire(ColletTextButton, &TurnTablePanel::CollectTextClick);
  if (CloseButton)
    CloseButton->AddListener([self] {
      if (self) self->CloseClick();
    });
  // The result starts at scale zero, hidden without being deactivated; OnRotateFinish grows it.
  if (SuccessPan) SuccessPan->rect().localScale = {0, 0, 0};
  if (PlateNeedle) PlateNeedle->SetAudioState(false);
  const auto& cells = PlayerDataModule::Instance().GetTurntableRewardInfoList();
  for (size_t i = 0; i < m_TurntableItemList.size() && i < cells.size(); ++i) m_TurntableItemList[i]->Init(cells[i]);
  SetShown(SpinAgainButton, false);
  SetShown(WatchAdButton, false);
  SetShown(ColletTextButton, false);
  SetShown(RotateButton, true);
  Send("Show_LuckyPlate");
}

void TurnTablePanel::StopSparkle() {
  if (TurntableMoneyItem) TurntableMoneyItem->StopMoneyAnim();
}

void TurnTablePanel::StartSparkle() {
  if (TurntableMoneyItem) TurntableMoneyItem->PlayMoneyAnim();
}

void TurnTablePanel::StartRotate() {
  Send("Click_LuckyPlate_SpinBtn");
  if (CurPlateState == PlateState::Rotate || m_Closing || !RotateObj) return;
  StopSparkle();
  if (RotateButton)
    if (auto* b = RotateButton->gameObject()->GetComponent<Button>()) b->interactable = false;

  PlayerDataModule& data = PlayerDataModule::Instance();
  std::optional<RewardInfo> reward = data.GetRewardInfo(RewardType::From::TurntableReward);
  // An index outside the cell list is ignored and the drawn reward stands. The choice is cleared
  // below either way, so it cannot reach a later spin.
  if (NextCellForTest && *NextCellForTest >= 0 && *NextCellForTest < static_cast<int>(data.GetTurntableRewardInfoList().size()))
    reward = data.GetTurntableRewardInfoList()[static_cast<size_t>(*NextCellForTest)];
  NextCellForTest.reset();
  if (!reward) return;
  // Won now, and paid even if the panel or the game goes before the wheel stops.
  RewardPayments::WinLuckyPlateReward(*reward, m_SpinAgainCount == SpinAgainAllCount);
  m_RewardInfo = reward;
  SelectIndex = reward->Index;
  // Cells reach 22.5 degrees to either side of their centre, so a margin of 17.5 keeps the stop at
  // least 5 degrees from a border. Cell 3 lands between -152.5 and -117.5.
  Angle = Random::Range(LandingLow(SelectIndex), LandingHigh(SelectIndex));
  CurPlateState = PlateState::Rotate;
  if (PlateNeedle) PlateNeedle->SetAudioState(true);

  const int turns = Random::Range(4, 8);
  m_RotateSequence.Kill();
  m_RotateSequence = DOSequence(RotateObj);
  // Speeds up over whole turns, then slows down into the landing angle. Whole turns do not change
  // the cell: 4 turns and an Angle of -135 end at -1575, which is still cell 3.
  m_RotateSequence.Append(DOLocalRotateZ(RotateObj, -360.0f * turns, 1.5f).SetEase(Ease::InQuint));
  m_RotateSequence.Append(DOLocalRotateZ(RotateObj, Angle - 360.0f * turns, 2.0f).SetEase(Ease::OutQuint));
  Ref<TurnTablePanel> self(this);
  m_RotateSequence.OnComplete([self] {
    if (self) self->OnRotateFinish();
  });
}

int TurnTablePanel::ShownAmount() const {
  if (!m_RewardInfo) return 0;
  // A Count of 20 with a Rate of 3 shows 20, or 60 once the video has multiplied it.
  return m_IsRate ? m_RewardInfo->Count * m_RewardInfo->Rate : m_RewardInfo->Count;
}

void TurnTablePanel::ShowWheel(bool shown, float time) {
  const float s = shown ? 1.0f : 0.0f;
  for (GameObject* o : {RotateObj, CenterImage, PlateNeedle ? PlateNeedle->gameObject() : nullptr})
    if (o) DOScale(o, s, time);
}

void TurnTablePanel::OnRotateFinish() {
  StopSparkle();
  CurPlateState = PlateState::End;
  if (PlateNeedle) PlateNeedle->SetAudioState(false);
  SetShown(ColletTextButton, true);
  SetShown(WatchAdButton, true);
  SetShown(RotateButton, false);
  if (!m_RewardInfo) return;
  if (RateText) RateText->text = "x" + std::to_string(m_RewardInfo->Rate);
  AudioModule::Instance().PlayAudioEffect("daily_rewardbox_reward_show");
  const RewardType::Type type = m_RewardInfo->Type;
  if (m_CoinsImage) m_CoinsImage->SetActive(type == RewardType::Type::Coin);
  if (m_ShuffleImage) m_ShuffleImage->SetActive(type == RewardType::Type::Shuffle);
  if (m_HintLetterImage) m_HintLetterImage->SetActive(type == RewardType::Type::HintLetter);
  if (m_HintZadaImage) m_HintZadaImage->SetActive(type == RewardType::Type::HintZada);
  if (SuccessText) SuccessText->text = "+" + std::to_string(ShownAmount());
  ShowWheel(false, 0.4f);
  if (SuccessPan) DOScale(SuccessPan, 1.0f, 0.4f).SetEase(Ease::OutBack);
}

void TurnTablePanel::ShowNotReady() { UIManager::Instance().ShowMessage(GameDefine::NoAdsNotification); }

// Plays the rewarded video; `onWatched` runs if it was watched to the end with the wheel still
// open. Without a video ready it says so.
void TurnTablePanel::WatchVideoThen(void (*onWatched)(TurnTablePanel&)) {
  if (!AdsWrapper::Instance || !AdsWrapper::Instance->IsRewardAdReady()) {
    ShowNotReady();
    return;
  }
  Ref<TurnTablePanel> self(this);
  AdsWrapper::Instance->ShowVideo(
      [self, onWatched](bool rewarded) {
        // The panel may be gone or closing by the time the video ends, so both are checked before
        // the callback touches it.
        if (rewarded && self && !self->m_Closing) onWatched(*self);
      },
      nullptr, PlacementName);
}

void TurnTablePanel::DoubledClick() {
  Send("Click_LuckyPlate_VideoMultipleBtn");
  WatchVideoThen([](TurnTablePanel& panel) { panel.OnDoubledSuccess(); });
}

void TurnTablePanel::OnDoubledSuccess() {
  // Multiplies at most once per reward, and not after AddReward has paid it and cleared
  // m_RewardInfo.
  if (m_IsRate || !m_RewardInfo) return;
  m_IsRate = true;
  // Raises the stored reward at once, so the larger amount no longer depends on the animation
  // below; m_IsRate only affects the displayed number.
  RewardPayments::MultiplyLuckyPlateReward();
  SetShown(WatchAdButton, false);
  if (!SuccessText) return;
  GameObject* text = SuccessText->gameObject();
  Ref<TurnTablePanel> self(this);
  auto seq = DOSequence(text);
  seq.Append(DOFade(SuccessText, 0, 0.4f));
  // The number changes while the text is fully faded out, then fades in at double size and shrinks
  // to normal.
  seq.AppendCallback([self, text] {
    if (!self) return;
    AudioModule::Instance().PlayAudioEffect("daily_rewardbox_reward_show");
    self->SuccessText->text = "+" + std::to_string(self->ShownAmount());
    text->rect().localScale = {2, 2, 2};
  });
  seq.Append(DOFade(SuccessText, 1, 0.1f));
  seq.Join(DOScale(text, 1.0f, 0.4f).SetEase(Ease::InOutBack));
  seq.AppendCallback([self] {
    // Collects by itself after a short pause. If the player has collected in the meantime,
    // CurPlateState is no longer End and the call pays nothing.
    TimeManager::Instance().WaitForAction(0.8f, [self] {
      if (self && !self->m_Closing) self->CollectTextClick();
    });
  });
}

void TurnTablePanel::CollectTextClick() {
  Send("Click_LuckyPlate_CollectBtn");
  if (CurPlateState != PlateState::End) return;  // once per spin, however it is asked for
  CurPlateState = PlateState::None;
  AddReward();
  // No spins are left, so the panel closes. The count is of spins remaining: the button below
  // reads (2/2) after the first spin and (1/2) after the second.
  if (m_SpinAgainCount <= 0) {
    CloseClick();
    return;
  }
  SetShown(SpinAgainButton, true);
  if (SpinAgainText)
    SpinAgainText->text = "SPIN AGAIN(" + std::to_string(m_SpinAgainCount) + "/" + std::to_string(SpinAgainAllCount) + ")";
  SetShown(WatchAdButton, false);
  SetShown(ColletTextButton, false);
  SetShown(RotateButton, false);
  ShowWheel(true, 0.3f);
  if (SuccessPan) {
    Ref<TurnTablePanel> self(this);
    // The sparkle waits until the result has shrunk away and the wheel is visible again.
    DOScale(SuccessPan, 0.0f, 0.3f).OnComplete([self] {
      if (self) self->StartSparkle();
    });
  }
}

// Runs on collecting, on CloseClick and again in OnCloseOver, so it relies on PayLuckyPlateReward
// handing out a reward once and returning none afterwards.
void TurnTablePanel::AddReward() {
  GameObject* icon = m_CoinsImage ? m_CoinsImage : gameObject();
  m_RewardInfo.reset();
  m_IsRate = false;
  const std::optional<RewardInfo> paid = RewardPayments::PayLuckyPlateReward(PlayerDataModule::Instance());
  // Only coins fly to the counter; other rewards are paid without an animation.
  if (!paid || paid->Type != RewardType::Type::Coin || paid->Count <= 0) return;
  const Vector2 at = icon->WorldPosition();
  AddCoinInfo info({at.x, at.y, 0}, paid->Count, false);  // credited already; the counter shows it
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_COIN_ANIMATION, info);
}

void TurnTablePanel::SpinAgainClick() {
  Send("Click_LuckyPlate_VideoSpinBtn");
  WatchVideoThen([](TurnTablePanel& panel) {
    if (panel.m_SpinAgainCount <= 0) return;
    panel.m_IsRate = false;
    // Has to come before StartRotate, which reads the count to tell the first spin from a video
    // spin.
    --panel.m_SpinAgainCount;
    SetShown(panel.SpinAgainButton, false);
    panel.StartRotate();
  });
}

void TurnTablePanel::CloseClick() {
  Send("Click_LuckyPlate_Close");
  AudioModule::Instance().PlayAudioEffect("click");
  if (m_Closing) return;
  // Set before CloseUI, so that a second click, a new spin or a finished video does nothing from
  // here on.
  m_Closing = true;
  StopSparkle();
  AddReward();
  UIManager::Instance().CloseUI(this);
}

void TurnTablePanel::OnCloseOver() {
  // Stops a wheel that is still turning, so its completion does not bring up the result on a
  // closed panel.
  m_RotateSequence.Kill();
  AddReward();  // the back key closes the panel without CloseClick
  EventManager::Instance().TriggerEvent(EventName::GAME_TRUNTABLE_CLOSE);
}
