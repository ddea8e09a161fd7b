#pragma once
// A full-screen house ad: a card over a dimmed screen that takes every touch, with a close
// button ("AdCloseBtn") that appears after a countdown. It stands on top of the input stack while
// shown; the back key closes it once the close button is there and does nothing before.
#include <functional>

#include "engine/InputStack.h"
#include "engine/Ui.h"
#include "sdk/ads/AdCreatives.h"

namespace sdk {

class InterstitialAdView : public engine::InputComponent {
 public:
  static InterstitialAdView* Build(engine::GameObject* parent, const AdCreatives::HouseAd& ad, double closeDelay,
                                   std::function<void()> onClick, std::function<void()> onClose);
  InterstitialAdView() : InputComponent(engine::InputLayer::FullScreen) {}
  void Update() override;
  bool OnPointer(const engine::PointerEvent&) override { return true; }
  bool OnBack() override;
  bool CloseShown() const { return closeShown_; }

 private:
  double startTime_ = 0;
  double closeDelay_ = 3;
  bool closeShown_ = false;
  std::function<void()> onClose_;
  engine::GameObject* card_ = nullptr;
  engine::GameObject* countdown_ = nullptr;
  engine::Text* countdownText_ = nullptr;
  engine::GameObject* closeButton_ = nullptr;
};

}  // namespace sdk
