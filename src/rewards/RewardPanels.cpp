/*
 * Ties resource paths to builder functions: ThemeUIList and ThemePanel do their own registering,
 * while the other two panels are bound here directly.
 */
#include "rewards/RewardPanels.h"

#include "engine/Resources.h"
#include "rewards/CashOutPanel.h"
#include "rewards/MakeMoneyPanel.h"
#include "rewards/ThemePanel.h"
#include "rewards/ThemeUIList.h"
#include "screens/UIPath.h"

void RegisterRewardPanels() {
  ThemeUIList::Register();
  ThemePanel::Register();
  engine::Resources::RegisterPrefab(UIPath::MakeMoneyPanel, &MakeMoneyPanel::Build);
  engine::Resources::RegisterPrefab(UIPath::CashOutPanel, &CashOutPanel::Build);
}
