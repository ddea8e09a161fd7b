/*
 * Offers a fixed number of coins for watching a rewarded video. Start wires the buttons and shows
 * the amount; WatchAdClick checks that a video is ready, plays it and, when it reports a reward,
 * raises the coin animation event that pays and shows the coins. The close button leaves without a
 * reward.
 */
#include "rewards/FreeCoinsPanel.h"

#include <string>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "rewards/AddCoinInfo.h"
#include "rewards/RewardArt.h"
#include "screens/PanelFrame.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioModule.h"
#include "storage/GameDefine.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;
using namespace engine::UiBuild;

void FreeCoinsPanel::Start() {
  Ref<FreeCoinsPanel> self(this);
  if (WatchButton) WatchButton->AddListener([self] {
      if (self) self->WatchAdClick();
    });
  if (CloseButton) CloseButton->AddListener([self] {
      if (self) self->CloseClick();
    });
  // Uses the same constant as the payment in WatchAdClick, so the amount promised is the amount
  // paid.
  if (CoinText) CoinText->text = "+" + std::to_string(GameDefine::WatchVideoRewardCoinsNum);
  AnalyticsManager::SendNamed("Show_FreeCoins");
}

void FreeCoinsPanel::WatchAdClick() {
  AdsWrapper* ads = AdsWrapper::Instance;
  // Covers both a missing ads wrapper and a video that is not loaded. This case shows a message,
  // while a video that ends without a reward is just logged, under the same event name.
  if (!ads || !ads->IsRewardAdReady()) {
    AnalyticsManager::SendNamed("Click_FreeCoins_WatchAd_Error");
    UIManager::Instance().ShowMessage(NotReadyMsg);
    return;
  }
  Ref<FreeCoinsPanel> self(this);
  // The callback can come long after the tap, so it holds a Ref to the panel and does not rely on
  // it being alive. It does not close the panel itself.
  ads->ShowVideo(
      [self](bool rewarded) {
        if (!rewarded) {
          AnalyticsManager::SendNamed("Click_FreeCoins_WatchAd_Error");
          return;
        }
        AnalyticsManager::SendNamed("Click_FreeCoins_WatchAd_Success");
        // A video watched to the end pays even if the panel went away meanwhile.
        const Vector2 from = self && self->CoinImage ? self->CoinImage->WorldPosition() : Vector2{};
        // The event carries the credit as well as the animation, since this AddCoinInfo
        // constructor sets addCoin to true. If the panel is gone, the coins start from the world
        // origin instead of the icon.
        EventManager::Instance().TriggerEvent(EventName::UI_EVENT_COIN_ANIMATION,
                                              AddCoinInfo(Vector3{from.x, from.y, 0}, GameDefine::WatchVideoRewardCoinsNum));
      },
      nullptr, Placement);
}

void FreeCoinsPanel::CloseClick() {
  AnalyticsManager::SendNamed("Click_FreeCoins_Close");
  AudioModule::Instance().PlayAudioEffect("click");
  UIManager::Instance().CloseUI(UIPath::FreeCoinsPanel);
}

GameObject* FreeCoinsPanel::Build(GameObject* parent) {
  PanelFrame::Parts frame = PanelFrame::Build("FreeCoinsPanel", parent, {820, 940}, "FREE COINS");
  // Start reads the buttons and the text set further down, so it must not run before Build has
  // filled them in.
  auto* panel = frame.root->AddComponent<FreeCoinsPanel>();
  GameObject* content = frame.content;
  AddText(Node("Subtitle", content, {0, 330}, {700, 90}), "Watch a short video to get coins!", 44,
          Theme::TextDark.WithAlpha(0.8f), false)->raycastTarget = false;
  GameObject* stage = RewardArt::Spotlight(content, {0, 60}, 420);
  panel->CoinImage = RewardArt::Icon(stage, "CoinImage", "ui/coin.png", 240);
  panel->CoinText = RewardArt::Amount(content, "CoinText", {0, -190});
  Button* watch = PanelFrame::RaisedButton("WatchButton", content, "WATCH", {0, -340}, {520, 140},
                                           Color::FromHex(0x4cc38a), "ui/video.png");
  panel->WatchButton = ButtonTouchEffect::Get(watch);
  panel->CloseButton = frame.close;
  // The frame creates this button itself, so it is renamed here to match the member that holds it.
  frame.close->gameObject()->SetName("CloseButton");
  panel->m_Content = content;
  return frame.root;
}

// Has to run before the panel is first opened by its path, as this is what links the path to
// Build.
void RegisterFreeCoinsPanel() { Resources::RegisterPrefab(UIPath::FreeCoinsPanel, &FreeCoinsPanel::Build); }
