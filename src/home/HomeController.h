#pragma once
// The home screen: the play button with the level to play next, the coin counter with its shop,
// the settings, theme and cash buttons; the entry and exit animations; the daily reward offer,
// the consent question on the first launch, the home music and the banner past the first levels.
#include <functional>

#include "core/EventInfo.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"

class ButtonTouchEffect;
class MakeMoneyButton;
class MoneyButton;

class HomeController : public engine::Component {
 public:
  // Off-screen distances of the entry animation, relative to the buttons' layout positions.
  static constexpr float kSettingOffset = 150;
  static constexpr float kSideOffset = 380;
  // Arrivals later than this (game seconds since the app started) fade the interface in.
  static constexpr double kFadeAfterSeconds = 3;
  // The banner shows from this level index on.
  static constexpr int kBannerFromLevel = 7;

  engine::CanvasGroup* m_CanvasGroup = nullptr;
  ButtonTouchEffect* m_SettingBtn = nullptr;
  ButtonTouchEffect* m_LevelBtn = nullptr;
  ButtonTouchEffect* m_ThemeBtn = nullptr;
  MoneyButton* m_ShopBtn = nullptr;
  MakeMoneyButton* m_MakeMoneyBtn = nullptr;
  engine::Text* m_LevelText = nullptr;
  int m_CurrentLevel = 0;
  bool m_ShowMoney = false;

  void Start() override;
  void OnDestroy() override;

  void PlayAni();
  void PlayAni(EventInfo&) { PlayAni(); }
  void TransitionAni(std::function<void()> callback);
  void RecvLoginSuccess();
  void RecvLoginSuccess(EventInfo&) { RecvLoginSuccess(); }
  void ShowDailyRewardUI();

  void OnClickSettingBtn();
  void OnClickShopBtn();
  void OnClickThemeBtn();
  void OnClickLevelBtn();
  void OnClickMakeMoneyBtn();

 private:
  engine::Routine InitAfterSceneChange();
  void Init();
  // The play button's face breathes gently so the eye finds it first.
  void Breathe();
  void MoveButtons(float settingDx, float sideDx, engine::tween::Ease ease, engine::SequenceHandle& seq, bool join);

  bool m_Subscribed = false;
};
