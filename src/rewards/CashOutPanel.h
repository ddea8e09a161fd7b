#pragma once
// The payout request ("Prefabs/CashOutPanel"): a PayPal cash-out or an Amazon Gift Card for the
// threshold amount, to an address typed twice; the rules; the server's answer.
#include <string>

#include "core/Decimal.h"
#include "core/EventInfo.h"
#include "engine/InputField.h"
#include "engine/Ui.h"
#include "screens/UIBase.h"

class CashOutPanel : public UIBase {
 public:
  static constexpr const char* ConfirmEmailMsg = "Please confirm your email";
  static constexpr engine::Color DisabledTextColor{0.7137255f, 0.7137255f, 0.7137255f, 1};

  engine::Button* CloseButton = nullptr;
  engine::GameObject* AmazonLogo = nullptr;
  engine::GameObject* PayPalLogo = nullptr;
  engine::Text* PayPalBalance = nullptr;
  engine::Text* AmazonBalance = nullptr;
  engine::Text* EditTitle = nullptr;
  engine::Text* AccountHint = nullptr;
  engine::Text* ConfirmAccountHint = nullptr;
  engine::InputField* Account = nullptr;
  engine::InputField* ConfirmAccount = nullptr;
  engine::Button* CashOutButton = nullptr;
  engine::Button* RuleButton = nullptr;
  engine::Text* CashOutButtonText = nullptr;
  engine::GameObject* RulePanel = nullptr;
  engine::GameObject* RuleCard = nullptr;  // what the rules animation scales
  engine::Button* RulePanelCloseButton = nullptr;
  engine::Text* RuleText = nullptr;
  bool IsPayPal = true;
  Decimal Balance;

  // {0} the threshold, {1} and {2} the product name, {3} the store's owner.
  static std::string Rules();

  CashOutPanel();
  void Start() override;
  void OnDestroy() override;
  // Parm[0]: true for PayPal.
  void OnShow(const UIParams& Parm) override;

  void UpdateButton();
  void ShowRules(bool open);
  void Send();

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void OnRequest(EventInfo& info);
  void SetupView();
  bool m_Subscribed = false;
};
