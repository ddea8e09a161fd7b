#pragma once
// The modal spinner shown while a request the player waits for is on its way (the payout). Its
// close button lets the player give up waiting.
#include "engine/Ui.h"
#include "screens/UIBase.h"

class LoadingPanel : public UIBase {
 public:
  static constexpr float kTurnSeconds = 1.5f;

  engine::GameObject* loading = nullptr;  // the spinner
  engine::Button* CloseButton = nullptr;

  LoadingPanel();
  void Start() override;
  void OnDestroy() override;

  static engine::GameObject* Build(engine::GameObject* parent);
};

void RegisterLoadingPanel();
