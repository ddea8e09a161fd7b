#pragma once
// The start-up screen: a two-second progress bar while the base data and the level list load.
#include "engine/Object.h"
#include "engine/Ui.h"
#include "screens/IThemeSource.h"

class LoadingController : public engine::Component {
 public:
  engine::Slider* LoadingSlider = nullptr;
  engine::Text* ProgressText = nullptr;

  // The themes live above this screen; whoever places the controller hands them in.
  IThemeSource* Themes = nullptr;

  void Start() override;

 private:
  engine::Routine Loading();
  engine::Routine LoadGameData();
  void SetProgress(float value);
};
