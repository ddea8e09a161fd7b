/*
 * Builds one cell of the wheel and fills it from a reward. Build creates the parts with the glow
 * and the coin pile hidden, and Init then chooses between icon and pile and writes the amount.
 * Init also records the reward type and whether cash is available, which the two animation methods
 * test before they touch the glow.
 */
#include "rewards/TurntableItem.h"

#include <cmath>
#include <string>

#include "engine/UiBuild.h"
#include "screens/Theme.h"
#include "storage/PlayerDataModule.h"

using namespace engine;

// The return after the switch catches a value outside the enum, such as one cast from a number,
// and gives it the coin.
const char* TurntableItem::IconOf(RewardType::Type type) {
  switch (type) {
    case RewardType::Type::Coin: return "ui/coin.png";
    case RewardType::Type::Shuffle: return "ui/prop_shuffle.png";
    case RewardType::Type::HintLetter: return "ui/prop_hint_letter.png";
    case RewardType::Type::HintZada: return "ui/prop_hint_word.png";
    case RewardType::Type::Money: return "ui/cash.png";
  }
  return "ui/coin.png";
}

void TurntableItem::Init(const RewardInfo& info) { Init(info, PlayerDataModule::Instance().IsCashAvailable()); }

// Type and flag are stored first because PlayMoneyAnim tests them. Count 9 gives "+$9" for cash
// and "+9" for other rewards, but cash that is not available shows a fixed text and ignores Count.
// Both paths set icon and pile, so a cell can be filled again with another reward.
void TurntableItem::Init(const RewardInfo& info, bool cashAvailable) {
  m_Type = info.Type;
  m_ShowMoney = cashAvailable;
  if (IconImage) IconImage->sprite = IconOf(info.Type);
  const bool cash = info.Type == RewardType::Type::Money;
  if (cash && !cashAvailable) {
    if (IconImage) IconImage->gameObject()->SetActive(false);
    if (MoneyImage2) MoneyImage2->SetActive(true);
    if (CountText) CountText->text = "+500";
    return;
  }
  if (IconImage) IconImage->gameObject()->SetActive(true);
  if (MoneyImage2) MoneyImage2->SetActive(false);
  if (CountText) CountText->text = (cash ? "+$" : "+") + std::to_string(info.Count);
  if (cash) PlayMoneyAnim();
}

void TurntableItem::PlayMoneyAnim() {
  if (!m_ShowMoney || m_Type != RewardType::Type::Money || !MoneyObj) return;
  MoneyObj->SetActive(true);
  // The loop below has no end, so an earlier one is killed first, and the reset scale makes each
  // start alike. One swing from 0.85 to 1.1 and back takes 1.2 seconds.
  m_Sparkle.Kill();
  MoneyObj->rect().localScale = {0.85f, 0.85f, 1};
  m_Sparkle = DOScale(MoneyObj, 1.1f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, tween::LoopType::Yoyo);
}

void TurntableItem::StopMoneyAnim() {
  if (!m_ShowMoney || !MoneyObj) return;
  m_Sparkle.Kill();
  MoneyObj->SetActive(false);
}

TurntableItem* TurntableItem::Build(GameObject* wheel, int index, float degrees, float radius) {
  using namespace UiBuild;
  const float a = degrees * 3.14159265f / 180;
  GameObject* cell = Node("TurntableItem" + std::to_string(index), wheel,
                          {-std::sin(a) * radius, std::cos(a) * radius}, {170, 210});
  // Turned by its own angle, the cell points outwards and stands upright once the wheel brings it
  // to the top: a cell at 90 is level when the wheel is at -90.
  cell->rect().localRotationZ = degrees;
  GameObject* sparkle = Node("MoneyObj", cell, {0, 22}, {150, 150});
  Image* glow = AddImage(sparkle, Color(1.0f, 0.93f, 0.45f, 0.55f), ImageShape::Circle);
  glow->raycastTarget = false;
  sparkle->SetActive(false);
  GameObject* icon = Node("IconImage", cell, {0, 22}, {104, 104});
  Image* picture = AddSprite(icon, "ui/coin.png");
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  GameObject* pile = Node("MoneyImage2", cell, {0, 22}, {104, 104});
  for (int i = 0; i < 3; ++i) {
    // The coins sit at x -22, 0 and 22, the middle one 20 higher.
    GameObject* coin = Node("Coin", pile, {-22.0f + 22 * i, i == 1 ? 14.0f : -6.0f}, {64, 64});
    AddSprite(coin, "ui/coin.png")->raycastTarget = false;
  }
  pile->SetActive(false);
  GameObject* count = Node("CountText" + std::to_string(index), cell, {0, -58}, {160, 56});
  Text* text = AddText(count, "", 42, Color::White());
  text->wrap = false;
  text->bestFit = true;
  text->shadowColor = Color(0, 0, 0, 0.35f);
  text->shadowOffset = {0, -3};
  auto* item = cell->AddComponent<TurntableItem>();
  item->IconImage = picture;
  item->CountText = text;
  item->MoneyObj = sparkle;
  item->MoneyImage2 = pile;
  return item;
}
