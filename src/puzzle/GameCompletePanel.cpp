/*
 * Runs the level-complete panel as a chain of tweens. Show works out the numbers, resets the views
 * and fades in; its sequence fills the chapter bar, then goes to the theme bar, by way of the box
 * animation when a chapter is full. The theme bar ends in the next button or, on an unlock, in the
 * collect overlay, whose tap leads to that button. The ladder's cash or an interstitial comes just
 * before the button grows. Sequence callbacks hold a Ref to the panel and test it, since the panel
 * may be gone when they fire.
 */
#include "puzzle/GameCompletePanel.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "core/Util.h"
#include "engine/Preferences.h"
#include "engine/Tweens.h"
#include "puzzle/GameScene.h"
#include "rewards/AddCoinInfo.h"
#include "rewards/MakeMoneyPanel.h"
#include "rewards/ThemeCompleteUI.h"
#include "rewards/ThemeSwapController.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/ads/AdsWrapper.h"
#include "services/audio/AudioModule.h"
#include "services/net/NetModule.h"
#include "services/session/KochavaAttributionHandler.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"

using namespace engine;

namespace {

// Gift and chapter bar places, with a theme bar under them and without one.
constexpr Vector2 kChapterWithTheme{-32, -21.5f}, kChapterAlone{-32, -141.5f};
constexpr Vector2 kGiftWithTheme{270, -30}, kGiftAlone{270, -150};

std::string Fraction(int value, int total) { return std::to_string(value) + "/" + std::to_string(total); }

// Called afresh for registering and for removing, so removal depends on two bindings of the same
// object and method matching.
EventDelegateCallback DialogShown(GameCompletePanel* self) {
  return EventDelegateCallback::Bind(self, &GameCompletePanel::OnOtherDialogShown);
}
EventDelegateCallback DialogsClosed(GameCompletePanel* self) {
  return EventDelegateCallback::Bind(self, &GameCompletePanel::OnAllDialogsClosed);
}

void Play(const std::string& sound) { AudioModule::Instance().PlayAudioEffect(sound); }

}  // namespace

void GameCompletePanel::Start() {
  Ref<GameCompletePanel> self(this);
  if (m_ThemeCollectBtn) m_ThemeCollectBtn->AddListener([self] {
      if (self) self->OnClickThemeCollectBtn();
    });
  if (m_NextBtn) m_NextBtn->AddListener([self] {
      if (self) self->OnClickNextBtn();
    });
  // Show may have run before Start; without this test Start would hide a panel already on display.
  if (!m_Shown) gameObject()->SetActive(false);
}

void GameCompletePanel::OnDisable() {
  m_Shown = false;
  m_NextReady = false;
  // A panel that was never shown, such as one Start has just hidden, has no listeners and must
  // leave the medium rectangle alone.
  if (!m_Listening) return;
  Listen(false);
  ShowMRec(false);
}

void GameCompletePanel::Listen(bool on) {
  if (on == m_Listening) return;
  // During teardown the bus may be gone already, so removal checks for it before reaching for the
  // instance.
  if (!on && !EventManager::CheckInstance()) return;
  m_Listening = on;
  auto& bus = EventManager::Instance();
  if (on) {
    bus.RegisterEvent(EventName::UI_EVENT_EXIST_SHOW_DIALOG, DialogShown(this));
    bus.RegisterEvent(EventName::UI_EVENT_CLOSE_ALL_DIALOG, DialogsClosed(this));
  } else {
    bus.RemoveEvent(EventName::UI_EVENT_EXIST_SHOW_DIALOG, DialogShown(this));
    bus.RemoveEvent(EventName::UI_EVENT_CLOSE_ALL_DIALOG, DialogsClosed(this));
  }
}

void GameCompletePanel::ShowMRec(bool show) {
  if (AdsWrapper::Instance) AdsWrapper::Instance->ShowMRec(show);
}

void GameCompletePanel::OnOtherDialogShown(EventInfo&) { ShowMRec(false); }

void GameCompletePanel::OnAllDialogsClosed(EventInfo&) {
  // On an unlock the rectangle stays away, because the theme card takes the middle of the screen.
  if (!m_IsUnlockTheme) ShowMRec(true);
}

void GameCompletePanel::SetBar(Slider* slider, Text* text, float value, int shown, int total) {
  if (slider) slider->SetValue(value);
  if (text) text->text = Fraction(shown, total);
}

void GameCompletePanel::Show(const LevelHistory& levelHistory, int chapterCoins) {
  // The record counts levels from zero; the panel works with the number the player sees.
  m_CompleteLevel = levelHistory.Level + 1;
  m_ChapterCoins = chapterCoins;
  m_NextReady = false;
  m_Leaving = false;

  m_NextThemeData = m_Themes ? m_Themes->GetNextUnLockThemeLevel(m_CompleteLevel) : std::nullopt;
  m_HasNextTheme = m_NextThemeData.has_value();
  m_IsUnlockTheme = false;
  m_ThemeValue = m_TotalThemeValue = 0;
  if (m_HasNextTheme) {
    const std::optional<ThemeData> previous = m_Themes->GetUnLockThemeLevel(m_CompleteLevel);
    const int from = previous ? previous->CompleteLevel : 0;
    // Both values count from the previous theme's level and leave out the level just finished, so
    // the bar can animate the last step. With themes at 10 and 20, level 13 starts at 2 of 10 and
    // fills to 3; level 20 starts at 9 of 10 and is the unlock.
    m_ThemeValue = m_CompleteLevel - from - 1;
    m_TotalThemeValue = m_NextThemeData->CompleteLevel - from;
    m_IsUnlockTheme = m_NextThemeData->CompleteLevel == m_CompleteLevel;
  }
  SendMilestone(levelHistory.Level);

  if (m_CanvasGroup) {
    m_CanvasGroup->alpha = 0;
    m_CanvasGroup->blocksRaycasts = true;
  }
  if (m_Title) m_Title->text = "LEVEL " + std::to_string(m_CompleteLevel) + " COMPLETED";
  if (m_NextLevel) m_NextLevel->text = "LEVEL " + std::to_string(m_CompleteLevel + 1);
  // Progress before this level: level 10 gives 9, so the bar fills from 9 to 10 and the box opens,
  // while level 11 starts again at 0.
  const int chapter = (m_CompleteLevel - 1) % ChapterLevelNum;
  if (m_ChapterSlider) {
    m_ChapterSlider->minValue = 0;
    m_ChapterSlider->maxValue = ChapterLevelNum;
  }
  SetBar(m_ChapterSlider, m_ChapterProgress, static_cast<float>(chapter), chapter, ChapterLevelNum);
  if (m_RewardCG) {
    m_RewardCG->alpha = 0;
    m_RewardCG->gameObject()->rect().localScale = {0.6f, 0.6f, 0.6f};
  }
  if (m_ChapterCG) m_ChapterCG->alpha = 1;
  // An earlier chapter box may have moved, enlarged and hidden the gift, so its scale and
  // visibility are put back here and its place further down.
  if (m_GiftObj) {
    m_GiftObj->rect().localScale = {0.64f, 0.64f, 0.64f};
    m_GiftObj->SetActive(true);
  }
  for (GameObject* particle : {m_GiftParticle, m_GiftLightParticle})
    if (particle) particle->SetActive(false);

  if (m_ThemeBar) m_ThemeBar->SetActive(m_HasNextTheme);
  // Collecting a theme deactivates this view, so it has to be switched on again for each new
  // level.
  if (m_ThemeCompleteUI) m_ThemeCompleteUI->gameObject()->SetActive(m_HasNextTheme);
  GameObject* chapterBar = m_ChapterCG ? m_ChapterCG->gameObject() : nullptr;
  if (chapterBar) chapterBar->rect().anchoredPosition = m_HasNextTheme ? kChapterWithTheme : kChapterAlone;
  if (m_GiftObj) m_GiftObj->rect().anchoredPosition = m_HasNextTheme ? kGiftWithTheme : kGiftAlone;
  if (m_HasNextTheme) {
    if (m_ThemeSlider) {
      m_ThemeSlider->minValue = 0;
      m_ThemeSlider->maxValue = static_cast<float>(m_TotalThemeValue);
    }
    SetBar(m_ThemeSlider, m_ThemeProgress, static_cast<float>(m_ThemeValue), m_ThemeValue, m_TotalThemeValue);
    // With no path or no picture found, both images keep the sprite they already have.
    if (m_NextThemeImage && !m_NextThemeData->PreviewPath.empty())
      if (std::optional<std::string> picture = m_Themes->GetThemeSmallBG(m_NextThemeData->PreviewPath)) {
        m_NextThemeImage->sprite = *picture;
        if (m_UnlockThemeImage) m_UnlockThemeImage->sprite = *picture;
      }
  }

  if (m_ThemeCompleteUI) m_ThemeCompleteUI->Init();
  // The overlay is active but transparent and deaf to taps, so the next button stays reachable
  // when no theme is unlocked.
  if (m_ThemeCollectCG) {
    m_ThemeCollectCG->alpha = 0;
    m_ThemeCollectCG->blocksRaycasts = false;
    m_ThemeCollectCG->interactable = false;
    m_ThemeCollectCG->gameObject()->SetActive(true);
  }
  if (m_NextBtn) m_NextBtn->gameObject()->rect().localScale = {0, 0, 0};
  // Set before activation, so that a Start triggered by it finds the panel shown and does not hide
  // it.
  m_Shown = true;
  gameObject()->SetActive(true);
  Listen(true);

  Ref<GameCompletePanel> self(this);
  auto seq = DOSequence(gameObject());
  if (m_CanvasGroup) seq.Append(DOFade(m_CanvasGroup, 1, 0.5f));
  // The medium rectangle waits until the panel has faded in, and is left out on an unlock.
  seq.AppendCallback([self] {
    if (self && !self->m_IsUnlockTheme) self->ShowMRec(true);
  });
  if (m_ChapterSlider) {
    Slider* slider = m_ChapterSlider;
    TweenHandle fill = Tweens().Number(static_cast<float>(chapter), static_cast<float>(chapter + 1), 0.5f,
                                       [slider](float v) { slider->SetValue(v); });
    seq.Append(detail::Bind(fill, slider->gameObject()));
  }
  seq.AppendCallback([self, chapter] {
    if (!self) return;
    if (self->m_ChapterProgress) self->m_ChapterProgress->text = Fraction(chapter + 1, ChapterLevelNum);
    // The tenth level of a chapter takes the detour through the box; that animation calls
    // DoThemeSlider itself at its end.
    if (chapter == ChapterLevelNum - 1) self->PlayGetChapterReward();
    else self->DoThemeSlider();
  });
}

// Tests the record's zero-based level, so 51, displayed as level 52, is the first that counts. The
// stored flag keeps the event from being sent again on later levels.
void GameCompletePanel::SendMilestone(int level) {
  if (PlayerPrefsUtil::GetInt(GameDefine::GameComplete, 0) != 0 || level <= 50) return;
  KochavaAttributionHandler::SendStandardEvent(sdk::AttributionEventType::LevelComplete);
  PlayerPrefsUtil::SetInt(GameDefine::GameComplete, 1);
}

// Lays the box animation out on fixed times: the gift jumps at 0.5 s and lands at 1.0 s, where the
// coin pile starts to shake; the reward fades in at 2.0 s, the coins fly at 2.8 s and the theme
// bar follows at 3.6 s. Moving one step means checking those after it.
void GameCompletePanel::PlayGetChapterReward() {
  Play("complete_rewardbox");
  // The box's coins were drawn and credited with the level's end; this shows them.
  const int coins = m_ChapterCoins;
  for (GameObject* particle : {m_GiftParticle, m_GiftLightParticle})
    if (particle) {
      particle->SetActive(true);
      // The rotation below loops without end, so one left from an earlier chapter must be killed
      // or two would turn the same object.
      DOKill(particle);
      particle->rect().localScale = {0.3f, 0.3f, 0.3f};
      DOScale(particle, 1.0f, 0.6f).SetEase(Ease::OutBack);
      DOLocalRotateZ(particle, particle->rect().localRotationZ + 360, 6.0f).SetLoops(-1);
    }
  if (m_RewardNum) m_RewardNum->text = "+ " + std::to_string(coins) + "coins";

  Ref<GameCompletePanel> self(this);
  auto seq = DOSequence(gameObject());
  GameObject* box = m_RewardCG ? m_RewardCG->gameObject() : nullptr;
  if (m_GiftObj && box) {
    // Onto the box's coins (the box and the gift share a parent).
    Vector2 target = box->rect().anchoredPosition;
    // The pile is a child of the box, so its offset is added to reach the gift's coordinates:
    // (-32, -21.5) plus (-150, 0) gives (-182, -21.5).
    if (m_ChapterRewardAni && m_ChapterRewardAni->parent() == box) target += m_ChapterRewardAni->rect().anchoredPosition;
    seq.Insert(0.5f, DOJumpAnchorPos(m_GiftObj, target, 160, 1, 0.5f));
    seq.Insert(0.5f, DOScale(m_GiftObj, 1.0f, 0.5f));
  }
  if (m_ChapterCG) seq.Insert(0.5f, DOFade(m_ChapterCG, 0, 0.4f));
  if (m_ChapterRewardAni) seq.Insert(1.0f, DOPunchRotation(m_ChapterRewardAni, 14, 1.0f, 8));
  if (m_RewardCG) {
    seq.Insert(2.0f, DOFade(m_RewardCG, 1, 0.2f));
    seq.Insert(2.0f, DOScale(box, 1.0f, 0.4f).SetEase(Ease::OutBack));
  }
  seq.InsertCallback(2.8f, [self, coins] {
    if (!self) return;
    if (self->m_GiftObj) self->m_GiftObj->SetActive(false);
    // The coins set out from the reward box, or from the panel itself when there is no box.
    GameObject* from = self->m_RewardCG ? self->m_RewardCG->gameObject() : self->gameObject();
    const Vector2 at = from->WorldPosition();
    AddCoinInfo info({at.x, at.y, 0}, coins, false);
    EventManager::Instance().TriggerEvent(EventName::UI_EVENT_COIN_ANIMATION, info);
  });
  seq.InsertCallback(3.6f, [self] {
    if (self) self->DoThemeSlider();
  });
}

void GameCompletePanel::DoThemeSlider() {
  if (!m_HasNextTheme) {
    ShowNextBtn();
    return;
  }
  Ref<GameCompletePanel> self(this);
  auto seq = DOSequence(gameObject());
  if (m_ThemeSlider) {
    Slider* slider = m_ThemeSlider;
    TweenHandle fill = Tweens().Number(static_cast<float>(m_ThemeValue), static_cast<float>(m_ThemeValue + 1), 0.5f,
                                       [slider](float v) { slider->SetValue(v); });
    seq.Append(detail::Bind(fill, slider->gameObject()));
  }
  seq.AppendCallback([self] {
    if (!self) return;
    if (self->m_ThemeProgress) self->m_ThemeProgress->text = Fraction(self->m_ThemeValue + 1, self->m_TotalThemeValue);
    // The difference is 1 exactly when m_IsUnlockTheme holds, as with 9 of 10; other levels go
    // straight on to the next button.
    if (self->m_TotalThemeValue - self->m_ThemeValue != 1) {
      self->ShowNextBtn();
      return;
    }
    CanvasGroup* overlay = self->m_ThemeCollectCG;
    TweenHandle fade;
    if (overlay) {
      fade = DOFade(overlay, 1, 0.5f);
      // Taps are accepted only after the full fade, which is also what IsCollectReady waits for.
      fade.OnComplete([self, overlay] {
        if (!self) return;
        overlay->blocksRaycasts = true;
        overlay->interactable = true;
      });
    }
    if (self->m_ThemeCompleteUI) self->m_ThemeCompleteUI->ShowThemeUnlockAni(fade);
    Play("scenery_switch");
  });
}

bool GameCompletePanel::IsCollectReady() const {
  return m_Shown && m_ThemeCollectCG && m_ThemeCollectCG->interactable && m_ThemeCollectCG->alpha >= 1;
}

void GameCompletePanel::OnClickThemeCollectBtn() {
  // The lines below clear the flags this test reads, so a second tap cannot reach ShowNextBtn and
  // pay another ladder step.
  if (!IsCollectReady()) return;
  Play("click");
  m_ThemeCollectCG->alpha = 0;
  m_ThemeCollectCG->blocksRaycasts = false;
  m_ThemeCollectCG->interactable = false;
  if (m_ThemeCompleteUI) m_ThemeCompleteUI->gameObject()->SetActive(false);
  ShowNextBtn();
}

// Returns true only when cash was paid, which tells ShowNextBtn to skip its own interstitial.
// Without a network or available cash the ladder does not advance.
bool GameCompletePanel::PayLadderStep() {
  PlayerDataModule& data = PlayerDataModule::Instance();
  if (!Util::NetAvailable() || !data.IsCashAvailable()) return false;
  // The step and its cash are one write: a kill leaves both or neither.
  engine::Preferences::Transaction change;
  // Read before BalanceLevelUp, because the amount belongs to the step being left.
  const Decimal amount = data.GetLevelCash(data.BalanceLevel());
  data.BalanceLevelUp();
  const bool pays = amount > Decimal(0);
  if (pays) {
    // The panel credits the amount as it opens, inside this write (and asks for the
    // interstitial when it closes).
    UIManager::Instance().ShowUI(UIPath::MakeMoneyPanel, {std::any(MakeMoneyShowType::AddBalance), std::any(amount)});
    // Only a panel that failed to open is made up for here; crediting in both cases would pay the
    // amount twice.
    if (!UIManager::Instance().GetUI(UIPath::MakeMoneyPanel)) {
      data.UpdateBalance(amount);  // no panel to show it: the cash is still owed
      if (NetModule::CheckInstance()) NetModule::Instance().UploadBalance();
    }
  }
  // Reached for a zero amount as well, so a step without cash still moves the ladder on.
  change.Commit();
  return pays;
}

void GameCompletePanel::ShowNextBtn() {
  if (PayLadderStep()) {
    GrowNextBtn();
    return;
  }
  // Interstitials start with level 7, and only where the money panel will not ask for one on
  // closing.
  if (m_CompleteLevel > 6 && AdsWrapper::Instance) AdsWrapper::Instance->ShowInter(InterstitialPlacement);
  GrowNextBtn();
}

void GameCompletePanel::GrowNextBtn() {
  Play("complete_next_show");
  if (!m_NextBtn) {
    // With no button to grow, readiness is set at once so that OnClickNextBtn still works.
    m_NextReady = true;
    return;
  }
  Ref<GameCompletePanel> self(this);
  DOScale(m_NextBtn->gameObject(), 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([self] {
    if (self) self->m_NextReady = true;
  });
}

void GameCompletePanel::OnClickNextBtn() {
  // m_NextReady stays true during the half-second fade, so m_Leaving is what stops a second tap
  // from loading twice.
  if (!m_Shown || m_Leaving || !m_NextReady) return;
  m_Leaving = true;
  Play("click");
  if (m_CanvasGroup) m_CanvasGroup->blocksRaycasts = false;
  Ref<GameCompletePanel> self(this);
  auto leave = [self] {
    if (!self) return;
    // Deactivating first runs OnDisable, which removes the listeners and hides the medium
    // rectangle before the next level loads.
    self->gameObject()->SetActive(false);
    // The theme is updated before the load, since Load is told whether it changed.
    const bool changed = self->m_Themes && self->m_Themes->UpdateTheme();
    if (self->m_GameScene) self->m_GameScene->Load(changed);
  };
  if (m_CanvasGroup) DOFade(m_CanvasGroup, 0, 0.5f).OnComplete(leave);
  else leave();
}
