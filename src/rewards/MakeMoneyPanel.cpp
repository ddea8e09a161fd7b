/*
 * Runs the balance panel in one of two modes that OnShow picks from its parameters: a plain view
 * of the balance, or the credit of an amount just earned with a burst of stars. IsAddBalance keeps
 * the mode, because OnCloseOver needs it again to decide on an ad. Both payout buttons lead to
 * OnExchange, which compares the balance with the threshold from CashTotal and either shows a
 * message or hands over to the cash-out panel.
 */
#include "rewards/MakeMoneyPanel.h"

#include <cstdlib>

#include "core/StringUtil.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Tweens.h"
#include "engine/UiBuild.h"
#include "rewards/PanelFrame.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/net/NetModule.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"
#include "widgets/ButtonTouchEffect.h"
#include "widgets/r.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

const Color kMoneyGreen = Color::FromHex(0x2fa84f);
const Color kMoneyRed = Color::FromHex(0xe5484d);

// Replaces the first "{0}" only and returns a format without one unchanged: "BALANCE ${0}" with
// "12.50" gives "BALANCE $12.50".
std::string Fill(std::string format, const std::string& value) {
  const size_t at = format.find("{0}");
  if (at != std::string::npos) format.replace(at, 3, value);
  return format;
}

}  // namespace

std::string DollarText(const Decimal& amount) { return "$" + amount.ToFixed(2); }

std::string MakeMoneyPanel::LevelsLeftText(int n) {
  if (n < 1) return "";
  return std::to_string(n) + " level" + (n > 1 ? "s" : "") + " left to get more!";
}

std::string MakeMoneyPanel::CashTotalText() {
  // With nothing stored under the key, the built-in threshold is returned as text.
  return PlayerPrefsUtil::GetString(GameDefine::CashTotal, std::to_string(PlayerDataModule::CashTotalDollars));
}

int MakeMoneyPanel::CashTotal() {
  const std::string text = CashTotalText();
  char* end = nullptr;
  // strtol stops at the first character it cannot use, so "300x" or "12.5" leaves *end non-zero
  // and is refused below. A number too large for long comes back as the largest long and fails the
  // upper limit.
  const long value = std::strtol(text.c_str(), &end, 10);
  // An unreadable threshold keeps the built-in one rather than letting every payout through.
  if (text.empty() || !end || *end || value <= 0 || value > 1000000) return PlayerDataModule::CashTotalDollars;
  return static_cast<int>(value);
}

MakeMoneyPanel::MakeMoneyPanel() {
  EscapeType = WindowEscapeType::Close;
  ShowType = PanelShowType::Largen;
}

void MakeMoneyPanel::Start() {
  // The listeners test this Ref before they act, so a tap does nothing once the panel is gone.
  Ref<MakeMoneyPanel> self(this);
  if (m_CloseBtn) ButtonTouchEffect::Get(m_CloseBtn)->AddListener([self] {
      if (self) UIManager::Instance().CloseUI(UIPath::MakeMoneyPanel);
    });
  if (m_ExchangeBtn) ButtonTouchEffect::Get(m_ExchangeBtn)->AddListener([self] {
      if (self) self->OnExchange(false);
    });
  if (m_CashOutBtn) ButtonTouchEffect::Get(m_CashOutBtn)->AddListener([self] {
      if (self) self->OnExchange(true);
    });
}

void MakeMoneyPanel::OnShow(const UIParams& Parm) {
  // The pointer form of any_cast gives null for another type instead of throwing, so a missing or
  // different first parameter opens the plain view.
  const auto* type = Parm.empty() ? nullptr : std::any_cast<MakeMoneyShowType>(&Parm[0]);
  IsAddBalance = type && *type == MakeMoneyShowType::AddBalance;
  AnalyticsManager::SendNamed("ShowMakeMoneyPanel", {{"ShowMakeMoneyPanel", IsAddBalance ? "True" : "False"}});
  if (m_CommonTipNode) m_CommonTipNode->SetActive(!IsAddBalance);
  if (m_AddBalanceTipNode) m_AddBalanceTipNode->SetActive(IsAddBalance);
  if (m_CashOutTip) m_CashOutTip->text = Fill(ExchangeStr, CashTotalText());

  PlayerDataModule& data = PlayerDataModule::Instance();
  if (IsAddBalance) {
    const auto* amount = Parm.size() > 1 ? std::any_cast<Decimal>(&Parm[1]) : nullptr;
    const Decimal earned = amount ? *amount : Decimal(0);
    // The credit happens on each show in this mode, so one earned amount must lead to one OnShow.
    // It comes before the upload and before the BALANCE line, which reads the new sum. With no
    // Decimal in Parm[1] the amount is 0.
    data.UpdateBalance(earned);
    if (NetModule::CheckInstance()) NetModule::Instance().UploadBalance();
    if (m_MoneyBigText) m_MoneyBigText->text = DollarText(earned);
    if (m_MoneyRedText) m_MoneyRedText->text = Fill("BALANCE ${0}", data.Balance().ToFixed(2));
    PlayMoneyFull();
    return;
  }
  if (m_MoneyBigText) m_MoneyBigText->text = DollarText(data.Balance());
  // The step's own level counts too, hence the + 1: with a next step at 7 and a balance level of 5
  // the text says 3 levels. If the step lies below the current level, the result is under 1 and
  // the text is empty.
  const CashStep next = data.NextCash(data.BalanceLevel());
  if (m_NextMakeMoneyLevel) m_NextMakeMoneyLevel->text = LevelsLeftText(next.Key - data.BalanceLevel() + 1);
}

void MakeMoneyPanel::OnExchange(bool isPayPal) {
  const int threshold = CashTotal();
  // A balance equal to the threshold is enough.
  if (PlayerDataModule::Instance().Balance() < Decimal(threshold)) {
    UIManager::Instance().ShowMessage(Fill(GameDefine::ExchangeStr, CashTotalText()));
    return;
  }
  UIManager::Instance().CloseUI(UIPath::MakeMoneyPanel);
  // The parameters go by position: first whether PayPal was chosen (false means the gift card),
  // then the threshold the balance was just tested against, so both panels work with the same
  // number.
  UIManager::Instance().ShowUI(UIPath::CashOutPanel, {std::any(isPayPal), std::any(Decimal(threshold))});
}

void MakeMoneyPanel::OnCloseOver() {
  // The ad follows only a level-end credit, and only from level 7 on; closing the plain view shows
  // none.
  if (IsAddBalance && PlayerDataModule::Instance().CurrentLevel() > 6 && AdsWrapper::Instance)
    AdsWrapper::Instance->ShowInter("Level_Complete");
}

// A burst of stars around the amount.
void MakeMoneyPanel::PlayMoneyFull() {
  if (!m_MoneyFullParticle) return;
  m_MoneyFullParticle->SetActive(true);
  for (int i = 0; i < 18; ++i) {
    const float size = Random::Range(34.0f, 70.0f);
    GameObject* star = Node("Star", m_MoneyFullParticle, {0, 0}, {size, size});
    Image* image = AddSprite(star, "ui/star.png");
    image->raycastTarget = false;
    const float angle = Random::Range(0.0f, 6.2832f);
    const float reach = Random::Range(240.0f, 420.0f);
    const float life = Random::Range(0.7f, 1.2f);
    // The vertical reach is cut to 0.6, so the burst is a flat ellipse: a star with reach 300 gets
    // 300 sideways but 180 upwards.
    DOAnchorPos(star, {std::cos(angle) * reach, std::sin(angle) * reach * 0.6f}, life).SetEase(Ease::OutQuad);
    // Move and fade share one life, so a star is invisible when it arrives and is destroyed then;
    // otherwise each show would leave 18 more objects behind.
    DOFade(image, 0, life).SetEase(Ease::InQuad).OnComplete([star] { GameObject::Destroy(star); });
  }
}

GameObject* MakeMoneyPanel::Build(GameObject* parent) {
  PanelFrame frame = BuildPanelFrame("MakeMoneyPanel", parent, "MY CASH", 1400);
  GameObject* c = frame.content;

  // The amount on a soft green plate with a dollar badge.
  GameObject* plate = Node("MoneyPlate", c, {0, 300}, {760, 300});
  AddImage(plate, Color(kMoneyGreen.r, kMoneyGreen.g, kMoneyGreen.b, 0.12f), ImageShape::RoundedRect, 60)
      ->raycastTarget = false;
  // A slow-turning star glow behind the dollar badge.
  GameObject* glow = Node("Glow", plate, {0, 150}, {230, 230});
  Image* glowImage = AddSprite(glow, "ui/star.png", Color(1, 0.95f, 0.6f, 0.55f));
  glowImage->raycastTarget = false;
  auto* spin = glow->AddComponent<r>();
  spin->speed = 30;
  spin->ForwardZ = true;
  glow->AddComponent<CachedLayer>();  // turned as one picture by our own blit
  GameObject* badge = Node("Badge", plate, {0, 150}, {120, 120});
  Image* badgeImage = AddImage(badge, kMoneyGreen, ImageShape::Circle);
  badgeImage->outlineWidth = 8;
  badgeImage->outlineColor = Color::White();
  badgeImage->raycastTarget = false;
  // Qualified because the text helper at the top of this namespace is also called Fill.
  AddText(UiBuild::Fill("Mark", badge), "$", 76, Color::White());
  GameObject* particles = Node("m_MoneyFullParticle", plate, {0, 0}, {10, 10});
  GameObject* big = Node("m_MoneyBigText", plate, {0, -10}, {700, 200});
  Text* bigText = AddText(big, "$0.00", 150, kMoneyGreen);
  bigText->wrap = false;
  bigText->bestFit = true;

  // This node and m_AddBalanceTipNode take the same place, and OnShow turns on one of them. The
  // levels text sits on this node itself, so it is hidden along with it.
  GameObject* common = Node("m_CommonTipNode", c, {0, 70}, {800, 90});
  Text* next = AddText(common, "", 48, Theme::TextDark);
  next->wrap = false;
  next->bestFit = true;
  GameObject* added = Node("m_AddBalanceTipNode", c, {0, 70}, {800, 90});
  GameObject* redPlate = Node("Plate", added, {0, 0}, {520, 84});
  AddImage(redPlate, Color(kMoneyRed.r, kMoneyRed.g, kMoneyRed.b, 0.12f), ImageShape::RoundedRect, 42)->raycastTarget = false;
  Text* red = AddText(UiBuild::Fill("m_MoneyRedText", redPlate), "", 46, kMoneyRed);
  red->wrap = false;
  red->bestFit = true;

  GameObject* tip = Node("m_CashOutTip", c, {0, -110}, {820, 160});
  Text* tipText = AddText(tip, "", 42, Color(Theme::TextDark.r, Theme::TextDark.g, Theme::TextDark.b, 0.75f), false);
  tipText->lineSpacing = 1.15f;

  Button* paypal = SkinButton("m_CashOutBtn", c, "PayPal", {0, -330}, {560, 170}, 64);
  Button* amazon = SkinButton("m_ExchangeBtn", c, "Amazon Gift Card", {0, -530}, {560, 170}, 52);

  auto* panel = frame.root->AddComponent<MakeMoneyPanel>();
  panel->m_Content = c;
  panel->m_CloseBtn = frame.close;
  panel->m_MoneyBigText = bigText;
  panel->m_CommonTipNode = common;
  panel->m_AddBalanceTipNode = added;
  panel->m_MoneyRedText = red;
  panel->m_NextMakeMoneyLevel = next;
  panel->m_CashOutTip = tipText;
  panel->m_MoneyFullParticle = particles;
  panel->m_CashOutBtn = paypal;
  panel->m_ExchangeBtn = amazon;
  // Until the first OnShow chooses a mode, the panel stands in its plain form.
  added->SetActive(false);
  return frame.root;
}
