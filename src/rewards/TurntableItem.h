#pragma once
// One of the wheel's eight cells: its icon and amount. The cash cell shows "+$9" with a sparkle
// where cash is available and "+500" over a coin pile elsewhere; it pays nothing either way.
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"
#include "storage/RewardInfo.h"

class TurntableItem : public engine::Component {
 public:
  engine::Image* IconImage = nullptr;
  engine::Text* CountText = nullptr;
  engine::GameObject* MoneyObj = nullptr;     // the sparkle
  engine::GameObject* MoneyImage2 = nullptr;  // the coin pile shown without cash
  bool m_ShowMoney = false;

  void Init(const RewardInfo& info);
  void Init(const RewardInfo& info, bool cashAvailable);
  void PlayMoneyAnim();
  void StopMoneyAnim();

  static const char* IconOf(RewardType::Type type);
  // A cell at wheel angle `degrees` (0 = straight up), `radius` from the centre.
  static TurntableItem* Build(engine::GameObject* wheel, int index, float degrees, float radius);

 private:
  RewardType::Type m_Type = RewardType::Type::Coin;
  engine::TweenHandle m_Sparkle;
};
