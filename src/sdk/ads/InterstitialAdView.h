#pragma once
// A full-screen house ad: a card over a dimmed screen that takes every touch, with a close
// button ("AdCloseBtn") that appears after a countdown.
#include <functional>

#include "engine/Ui.h"
#include "sdk/ads/AdCreatives.h"

namespace sdk {

class InterstitialAdView : public engine::Component {
 public:
  static InterstitialAdView* Build(engine::GameObject* parent, const AdCreatives::HouseAd& ad, double closeDelay,
                                   std::function<void()> onClick, std::function<void()> onClose);
  void Update() override;
  bool CloseShown() const { return closeShown_; }

 private:
  double startTime_ = 0;
  double closeDelay_ = 3;
  bool closeShown_ = false;
  engine::GameObject* card_ = nullptr;
  engine::GameObject* countdown_ = nullptr;
  engine::Text* countdownText_ = nullptr;
  engine::GameObject* closeButton_ = nullptr;
};

}  // namespace sdk
