#pragma once
// The shop: every rewarded video watched here pays 50 coins, as often as the player likes. The
// home screen's and the play screen's coin counters open it, and so does a prop the player
// cannot pay for.
#include "engine/Ui.h"
#include "screens/UIBase.h"

class ButtonTouchEffect;

class FreeCoinsPanel : public UIBase {
 public:
  static constexpr const char* Placement = "IAP_Store";
  static constexpr const char* NotReadyMsg = "Oops! The short video is not ready!";

  engine::Button* CloseButton = nullptr;
  ButtonTouchEffect* WatchButton = nullptr;
  engine::GameObject* CoinImage = nullptr;  // the coins fly from here
  engine::Text* CoinText = nullptr;

  void Start() override;
  void WatchAdClick();
  void CloseClick();

  static engine::GameObject* Build(engine::GameObject* parent);
};

void RegisterFreeCoinsPanel();
