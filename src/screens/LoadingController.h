#pragma once
// The start-up screen: a two-second progress bar while the base data and the level list load.
#include <functional>

#include "engine/Object.h"
#include "engine/Ui.h"

class LoadingController : public engine::Component {
 public:
  engine::Slider* LoadingSlider = nullptr;
  engine::Text* ProgressText = nullptr;

  // Systems above the core that the loading sequence starts (wired by the application).
  static std::function<void()> initThemes;
  static std::function<void()> showHomeBackdrop;
  static std::function<void()> loadBase;
  static std::function<void(const std::string& levelData)> storeLevelList;

  void Start() override;

 private:
  engine::Routine Loading();
  engine::Routine LoadGameData();
  void SetProgress(float value);
};
