#pragma once
// The level-complete panel: a fixed part of the play screen shown after the board has left. It
// names the level just finished, fills the ten-level chapter bar (a coin box every tenth level),
// fills the bar towards the next theme (with the unlock and its collect overlay), offers the
// ladder's cash or an interstitial, and its next button loads the next level in the same scene.
// Everything it pays was stored with the level's end or is stored here in one write with what
// it depends on; the animations only show it.
#include <optional>
#include <string>

#include "core/Decimal.h"
#include "core/EventInfo.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "rewards/ThemeData.h"
#include "puzzle/LevelHistory.h"
#include "storage/RewardPayments.h"

class GameScene;
class ThemeCompleteUI;
class ThemeSwapController;

class GameCompletePanel : public engine::Component {
 public:
  static constexpr int ChapterLevelNum = RewardPayments::ChapterLevelNum;
  static constexpr const char* InterstitialPlacement = "Level_Complete";

  // ---- set by the builder ----
  engine::CanvasGroup* m_CanvasGroup = nullptr;
  engine::Text* m_Title = nullptr;
  engine::Text* m_NextLevel = nullptr;
  engine::Slider* m_ChapterSlider = nullptr;
  engine::Text* m_ChapterProgress = nullptr;
  engine::CanvasGroup* m_ChapterCG = nullptr;
  engine::GameObject* m_ChapterRewardAni = nullptr;  // the box that shakes open ("Go")
  engine::GameObject* m_GiftObj = nullptr;
  engine::GameObject* m_GiftParticle = nullptr;
  engine::GameObject* m_GiftLightParticle = nullptr;
  engine::CanvasGroup* m_RewardCG = nullptr;
  engine::Text* m_RewardNum = nullptr;
  engine::GameObject* m_ThemeBar = nullptr;
  engine::Slider* m_ThemeSlider = nullptr;
  engine::Text* m_ThemeProgress = nullptr;
  engine::Image* m_NextThemeImage = nullptr;
  ThemeCompleteUI* m_ThemeCompleteUI = nullptr;
  engine::Image* m_UnlockThemeImage = nullptr;  // the new theme's picture on the unlock card
  engine::CanvasGroup* m_ThemeCollectCG = nullptr;
  engine::Button* m_ThemeCollectBtn = nullptr;
  engine::Button* m_NextBtn = nullptr;
  // The scene whose next level the next button loads, and the themes (none: no theme bar).
  GameScene* m_GameScene = nullptr;
  ThemeSwapController* m_Themes = nullptr;

  void Start() override;
  void OnDisable() override;

  // Shows the panel for the level of `levelHistory`; `chapterCoins` is the chapter box paid
  // with that level's end (0 when it paid none).
  void Show(const LevelHistory& levelHistory, int chapterCoins);
  void OnClickThemeCollectBtn();
  void OnClickNextBtn();
  // Bus listeners while shown: another dialog hides the medium rectangle, the last one closing
  // brings it back.
  void OnOtherDialogShown(EventInfo& info);
  void OnAllDialogsClosed(EventInfo& info);

  // ---- what automation reads ----
  bool IsShown() const { return m_Shown; }
  // The next button has grown and takes taps.
  bool IsNextReady() const { return m_Shown && m_NextReady; }
  // The collect overlay is fully shown and takes taps.
  bool IsCollectReady() const;
  bool IsUnlockTheme() const { return m_IsUnlockTheme; }
  bool HasNextTheme() const { return m_HasNextTheme; }

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void PlayGetChapterReward();
  void DoThemeSlider();
  void ShowNextBtn();
  void GrowNextBtn();
  // The ladder step of this completion: the balance level and its cash in one write.
  bool PayLadderStep();
  void SendMilestone(int level);
  void Listen(bool on);
  void ShowMRec(bool show);
  static void SetBar(engine::Slider* slider, engine::Text* text, float value, int shown, int total);

  int m_CompleteLevel = 0;
  bool m_HasNextTheme = false;
  bool m_IsUnlockTheme = false;
  int m_ThemeValue = 0;
  int m_TotalThemeValue = 0;
  std::optional<ThemeData> m_NextThemeData;
  int m_ChapterCoins = 0;
  bool m_Shown = false;
  bool m_Listening = false;
  bool m_NextReady = false;
  bool m_Leaving = false;
};
