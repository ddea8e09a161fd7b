/*
 * Shows one daily reward and pays it when the player taps collect. OnShow records the showing,
 * fetches the reward into m_RewardInfo and reveals the matching icon among those Build left
 * hidden. CollectClick empties m_RewardInfo before paying, which limits a showing to one payment,
 * and then closes the panel. Coins are paid through the coin animation event, props directly into
 * the player data.
 */
#include "rewards/DailyRewardPanel.h"

#include <string>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "rewards/AddCoinInfo.h"
#include "rewards/RewardArt.h"
#include "screens/PanelFrame.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/analytics/AnalyticsManager.h"
#include "storage/PlayerDataModule.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// Names the type for the analytics event. The final return covers a value outside the enumerators.
const char* TypeName(RewardType::Type type) {
  switch (type) {
    case RewardType::Type::Coin: return "Coin";
    case RewardType::Type::Shuffle: return "Shuffle";
    case RewardType::Type::HintLetter: return "HintLetter";
    case RewardType::Type::HintZada: return "HintZada";
    case RewardType::Type::Money: return "Money";
  }
  return "";
}

}  // namespace

DailyRewardPanel::DailyRewardPanel() {
  // Collecting is the only way out: the back key does not throw the reward away.
  EscapeType = WindowEscapeType::None;
}

void DailyRewardPanel::Start() {
  Ref<DailyRewardPanel> self(this);
  if (m_CollectBtn) m_CollectBtn->AddListener([self] {
      if (self) self->CollectClick();
    });
}

// Money has no picture on this panel and gives null, which OnShow handles by leaving the icons
// hidden.
GameObject* DailyRewardPanel::IconOf(RewardType::Type type) const {
  switch (type) {
    case RewardType::Type::Coin: return m_CoinsImage;
    case RewardType::Type::Shuffle: return m_ShuffleImage;
    case RewardType::Type::HintLetter: return m_HintLetterImage;
    case RewardType::Type::HintZada: return m_HintZadaImage;
    case RewardType::Type::Money: return nullptr;
  }
  return nullptr;
}

void DailyRewardPanel::OnShow(const UIParams&) {
  PlayerDataModule& data = PlayerDataModule::Instance();
  // Recorded before the reward is fetched, so the showing counts even when the player never taps
  // collect.
  data.ShowDailyRewardRecord();
  m_RewardInfo = data.GetRewardInfo(RewardType::From::DailyReward);
  // Without a reward the icon, the amount and the analytics event are skipped; a tap on collect
  // then just closes the panel.
  if (!m_RewardInfo) return;
  if (GameObject* icon = IconOf(m_RewardInfo->Type)) icon->SetActive(true);
  if (m_NumText) m_NumText->text = "+" + std::to_string(m_RewardInfo->Count);
  AnalyticsManager::SendNamed("Show_DailyReward");
}

void DailyRewardPanel::CollectClick() {
  if (m_RewardInfo) {
    // The copy is needed because the reset on the next line empties the optional while the reward
    // is still used below.
    const RewardInfo reward = *m_RewardInfo;
    m_RewardInfo.reset();  // one collect per showing, however fast the taps come
    if (reward.Type == RewardType::Type::Coin) {
      const Vector2 from = m_CoinsImage ? m_CoinsImage->WorldPosition() : Vector2{};
      // The two-argument AddCoinInfo sets addCoin to true, leaving the credit to the coin counter.
      // A reward of 50 travels as coin 50 with addCoin true, and adding it to the player data here
      // as well would pay it twice.
      EventManager::Instance().TriggerEvent(EventName::UI_EVENT_COIN_ANIMATION,
                                            AddCoinInfo(Vector3{from.x, from.y, 0}, reward.Count));
    } else if (auto prop = PropTypeOfReward(reward.Type)) {
      PlayerDataModule::Instance().AddProp(*prop, reward.Count, true);
    }
    AnalyticsManager::SendNamed("Click_DailyReward_Collect",
                                {{"RewardType", TypeName(reward.Type)}, {"Count", std::to_string(reward.Count)}});
  }
  // Runs with or without a reward, because the back key is disabled and this button has to lead
  // out of the panel.
  UIManager::Instance().CloseUI(this);
}

GameObject* DailyRewardPanel::Build(GameObject* parent) {
  PanelFrame::Parts frame = PanelFrame::Build("DailyRewardPanel", parent, {820, 940}, "DAILY REWARD", false);
  // The component is added before its fields are filled, so Start must not run until Build has set
  // m_CollectBtn.
  auto* panel = frame.root->AddComponent<DailyRewardPanel>();
  GameObject* content = frame.content;
  AddText(Node("Subtitle", content, {0, 330}, {700, 80}), "Here is your gift for today!", 44,
          Theme::TextDark.WithAlpha(0.8f), false)->raycastTarget = false;
  GameObject* stage = RewardArt::Spotlight(content, {0, 60}, 420);
  panel->m_CoinsImage = RewardArt::Icon(stage, "m_CoinsImage", "ui/coin.png", 240);
  panel->m_ShuffleImage = RewardArt::Icon(stage, "m_ShuffleImage", "ui/prop_shuffle.png", 240);
  panel->m_HintLetterImage = RewardArt::Icon(stage, "m_HintLetterImage", "ui/prop_hint_letter.png", 240);
  panel->m_HintZadaImage = RewardArt::Icon(stage, "m_HintZadaImage", "ui/prop_hint_word.png", 240);
  // The icons lie on top of one another on the same stage, so all start hidden and OnShow turns on
  // the one that fits.
  for (GameObject* icon : {panel->m_CoinsImage, panel->m_ShuffleImage, panel->m_HintLetterImage, panel->m_HintZadaImage})
    icon->SetActive(false);
  panel->m_NumText = RewardArt::Amount(content, "m_NumText", {0, -190});
  Button* collect = PanelFrame::RaisedButton("m_CollectBtn", content, "COLLECT", {0, -340}, {520, 140},
                                             Color::FromHex(0x4cc38a));
  panel->m_CollectBtn = ButtonTouchEffect::Get(collect);
  panel->m_Content = content;
  return frame.root;
}

// Ties the panel's path to Build, so this has to run before the panel is first requested by that
// path.
void RegisterDailyRewardPanel() { Resources::RegisterPrefab(UIPath::DailyRewardPanel, &DailyRewardPanel::Build); }
