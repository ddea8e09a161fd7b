#pragma once
// The once-a-day reward of the home screen: one random reward (coins or a prop) and a collect
// button. The day counts as used as soon as the panel opens, so closing the app while it is up
// loses that day's reward.
#include <optional>

#include "engine/Ui.h"
#include "screens/UIBase.h"
#include "storage/RewardInfo.h"

class ButtonTouchEffect;

class DailyRewardPanel : public UIBase {
 public:
  engine::GameObject* m_CoinsImage = nullptr;
  engine::GameObject* m_ShuffleImage = nullptr;
  engine::GameObject* m_HintLetterImage = nullptr;
  engine::GameObject* m_HintZadaImage = nullptr;
  engine::Text* m_NumText = nullptr;
  ButtonTouchEffect* m_CollectBtn = nullptr;
  std::optional<RewardInfo> m_RewardInfo;

  DailyRewardPanel();
  void Start() override;
  void OnShow(const UIParams& parm) override;
  void CollectClick();

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  engine::GameObject* IconOf(RewardType::Type type) const;
};

void RegisterDailyRewardPanel();
