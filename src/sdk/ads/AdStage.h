#pragma once
// The top-most canvas the desktop ads are drawn on, and the clock that drives the stand-in.
// It lives in the persistent root, so ads survive scene changes.
#include "engine/Ui.h"

namespace sdk {

class DesktopAdMediation;

class AdStage : public engine::Component {
 public:
  // Above every dialog of the game.
  static constexpr int kSortingOrder = 30000;

  static AdStage* Create(DesktopAdMediation* owner);
  void Detach() { owner_ = nullptr; }
  void Update() override;

 private:
  DesktopAdMediation* owner_ = nullptr;
};

}  // namespace sdk
