#include "rewards/RewardPanels.h"

#include "rewards/ThemePanel.h"
#include "rewards/ThemeUIList.h"

void RegisterRewardPanels() {
  ThemeUIList::Register();
  ThemePanel::Register();
}
