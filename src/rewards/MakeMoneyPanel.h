#pragma once
// The balance panel ("Prefabs/MakeMoneyPanel"): the cash balance, or at a level's end the amount
// just earned (credited and reported to the server here), and the way to the cash-out panel.
#include <string>

#include "core/Decimal.h"
#include "engine/Ui.h"
#include "screens/UIBase.h"

// How the panel is opened: from the home screen, or at a level's end to credit an amount.
enum class MakeMoneyShowType { Common = 0, AddBalance = 1 };

class MakeMoneyPanel : public UIBase {
 public:
  static constexpr const char* ExchangeStr =
      "You need to have ${0} to exchange\nAmazon Gift Card or cash out with PayPal";

  engine::Text* m_MoneyBigText = nullptr;
  engine::Button* m_ExchangeBtn = nullptr;  // Amazon
  engine::Button* m_CashOutBtn = nullptr;   // PayPal
  engine::Button* m_CloseBtn = nullptr;
  engine::GameObject* m_CommonTipNode = nullptr;
  engine::GameObject* m_AddBalanceTipNode = nullptr;
  engine::Text* m_MoneyRedText = nullptr;
  engine::Text* m_NextMakeMoneyLevel = nullptr;
  engine::Text* m_CashOutTip = nullptr;
  engine::GameObject* m_MoneyFullParticle = nullptr;
  bool IsAddBalance = false;

  MakeMoneyPanel();
  void Start() override;
  // Parm[0] a MakeMoneyShowType; with AddBalance, Parm[1] the Decimal amount earned.
  void OnShow(const UIParams& Parm) override;
  void OnCloseOver() override;

  // "{0} level{1} left to get more!" for n levels (no s for one); empty when n < 1.
  static std::string LevelsLeftText(int n);
  // The payout threshold as stored ("CashTotal"), and as a number.
  static std::string CashTotalText();
  static int CashTotal();

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void OnExchange(bool isPayPal);
  void PlayMoneyFull();
};

// "$12.50": money as the panels show it.
std::string DollarText(const Decimal& amount);
