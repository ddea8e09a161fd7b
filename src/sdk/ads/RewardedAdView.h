#pragma once
// A full-screen rewarded video: an animated house ad with a progress bar and a countdown. The
// reward is earned only when the video has played to its end; "AdSkipBtn" leaves early without
// it, and "AdCloseBtn" replaces it once the reward is earned. It stands on top of the input stack
// while shown; the back key closes it once the reward is earned and does nothing before, so a
// slip of the thumb cannot lose the reward.
#include <functional>
#include <vector>

#include "engine/InputStack.h"
#include "engine/Ui.h"
#include "sdk/ads/AdCreatives.h"

namespace sdk {

class RewardedAdView : public engine::InputComponent {
 public:
  static RewardedAdView* Build(engine::GameObject* parent, const AdCreatives::HouseAd& ad, double length,
                               std::function<void()> onClick, std::function<void()> onRewarded,
                               std::function<void()> onClose);
  RewardedAdView() : InputComponent(engine::InputLayer::FullScreen) {}
  void Update() override;
  bool OnPointer(const engine::PointerEvent&) override { return true; }
  bool OnBack() override;
  bool Completed() const { return completed_; }

 private:
  double startTime_ = 0;
  double length_ = 5;
  bool completed_ = false;
  std::function<void()> onRewarded_;
  std::function<void()> onClose_;
  engine::Image* progress_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::GameObject* skip_ = nullptr;
  engine::GameObject* close_ = nullptr;
  engine::GameObject* earned_ = nullptr;
  std::vector<engine::GameObject*> tiles_;
};

}  // namespace sdk
