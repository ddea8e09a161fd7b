#pragma once
// The consent dialog: the player ticks or unticks personalised ads and confirms. The back key
// does nothing while it is up; the question has to be answered.
#include "engine/Ui.h"
#include "screens/UIBase.h"

class GDPRDialog : public UIBase {
 public:
  engine::Button* ChangeConsentButton = nullptr;  // toggles the tick
  engine::Button* ConfirmButton = nullptr;
  engine::GameObject* FillObj = nullptr;  // the tick: visible means consent given

  GDPRDialog();
  void Start() override;

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void OnChangeConsent();
  void OnConfirm();
};

// Registers the prefab under "GDPRDialog" and lets the consent request open it.
void RegisterGDPRDialog();
