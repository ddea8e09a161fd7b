/*
 * Lets the player request a payout of the threshold amount by PayPal or Amazon gift card. Build
 * creates the widgets with PayPal wording, and OnShow picks the method, sets the amount and has
 * SetupView fill in texts and listeners. UpdateButton keeps the request button disabled until both
 * address fields hold text, and Send then checks the balance and the addresses before calling the
 * network module. The answer comes back as an event to OnRequest, which Start subscribes and
 * OnDestroy unsubscribes.
 */
#include "rewards/CashOutPanel.h"

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Settings.h"
#include "engine/Tweens.h"
#include "engine/UiBuild.h"
#include "rewards/MailAddress.h"
#include "rewards/MakeMoneyPanel.h"
#include "rewards/PanelFrame.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/net/NetModule.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "widgets/ButtonTouchEffect.h"
#include "widgets/InputFieldNoEmoji.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// Replaces each occurrence of key, resuming the search after the inserted value, so a value that
// itself contains key is not expanded again. The key must not be empty, because an empty key
// matches at any position and the loop would not end.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

}  // namespace

std::string CashOutPanel::Rules() {
  std::string product = Settings::GetString("product_name");
  // An unset product name falls back to a fixed one, so the quoted name in the rules is not left
  // blank.
  if (product.empty()) product = "Zada Quillmere";
  std::string rules =
      "1. Cash reward will continue to accumulate, and can be cashed out or exchange Amazon Gift Card when the "
      "total cash reward balance reaches ${0}.\n\n2. The cash reward can be cashed out by PayPal or exchange Amazon "
      "Gift Card after it reaches the cash-out standard.\n\n3. The right of final interpretation belongs to '{1}' "
      "Game App and the cash reward supplied by '{2}' Game App. {3} is not a sponsor.";
  // The threshold in the rules comes from the same MakeMoneyPanel source as the amount requested
  // and the check in Send, so the three move together.
  rules = Replace(rules, "{0}", MakeMoneyPanel::CashTotalText());
  rules = Replace(rules, "{1}", product);
  rules = Replace(rules, "{2}", product);
  return Replace(rules, "{3}", "Google(Google Inc)");
}

CashOutPanel::CashOutPanel() {
  EscapeType = WindowEscapeType::Close;
  ShowType = PanelShowType::Largen;
}

void CashOutPanel::Start() {
  EventManager::Instance().RegisterEvent(EventName::NET_DRAWALBALANCE_STATE,
                                         EventDelegateCallback::Bind(this, &CashOutPanel::OnRequest));
  m_Subscribed = true;
}

// The flag covers a panel destroyed before Start ran, and CheckInstance covers a teardown in which
// the event manager is already gone. The binding names the same object and method as in Start.
void CashOutPanel::OnDestroy() {
  if (m_Subscribed && EventManager::CheckInstance())
    EventManager::Instance().RemoveEvent(EventName::NET_DRAWALBALANCE_STATE,
                                         EventDelegateCallback::Bind(this, &CashOutPanel::OnRequest));
}

void CashOutPanel::OnShow(const UIParams& Parm) {
  // The pointer form of any_cast yields null for another type instead of throwing, so an empty
  // list or a first value that is not a bool selects PayPal.
  const auto* paypal = Parm.empty() ? nullptr : std::any_cast<bool>(&Parm[0]);
  IsPayPal = !paypal || *paypal;
  // The amount asked for is always the threshold, whatever the caller passed.
  Balance = Decimal(MakeMoneyPanel::CashTotal());
  SetupView();
  AnalyticsManager::SendNamed("ShowCashOutPanel");
}

// Must run after IsPayPal and Balance are set, since the logos and the amount text depend on both.
void CashOutPanel::SetupView() {
  const std::string amount = Balance.ToString();
  if (IsPayPal) {
    if (PayPalBalance) PayPalBalance->text = "Cash out $" + amount;
    if (AmazonLogo) AmazonLogo->SetActive(false);
    if (PayPalLogo) PayPalLogo->SetActive(true);
  } else {
    // Build already wrote the PayPal title, hints and button label, so this branch replaces them
    // while the PayPal branch sets just its amount.
    if (PayPalLogo) PayPalLogo->SetActive(false);
    if (AmazonLogo) AmazonLogo->SetActive(true);
    if (AmazonBalance) AmazonBalance->text = "Redeem $" + amount;
    if (EditTitle) EditTitle->text = "Input your email";
    if (AccountHint) AccountHint->text = "Enter email...";
    if (ConfirmAccountHint) ConfirmAccountHint->text = "Confirm email...";
    if (CashOutButtonText) CashOutButtonText->text = "REDEEM";
  }
  if (RulePanel) RulePanel->SetActive(false);
  if (RuleText) RuleText->text = Rules();

  // The listeners hold a Ref and test it before use, so a tap that arrives after the panel is
  // destroyed does nothing.
  Ref<CashOutPanel> self(this);
  if (CloseButton) ButtonTouchEffect::Get(CloseButton)->AddListener([self] {
      if (self) UIManager::Instance().CloseUI(UIPath::CashOutPanel);
    });
  if (CashOutButton) ButtonTouchEffect::Get(CashOutButton)->AddListener([self] {
      if (self) self->Send();
    });
  if (RuleButton) ButtonTouchEffect::Get(RuleButton)->AddListener([self] {
      if (self) self->ShowRules(true);
    });
  if (RulePanelCloseButton) ButtonTouchEffect::Get(RulePanelCloseButton)->AddListener([self] {
      if (self) self->ShowRules(false);
    });
  // Both fields report to the same check, because editing either one can make the pair complete or
  // incomplete.
  for (InputField* field : {Account, ConfirmAccount})
    if (field) field->AddValueChangedListener([self](const std::string&) {
        if (self) self->UpdateButton();
      });
  // After the wiring: the touch effect enables its button when it starts.
  UpdateButton();
}

// Tests just that both fields are filled; whether they match and look like an address is left to
// Send, which can explain the refusal with a message.
void CashOutPanel::UpdateButton() {
  const bool ready = Account && ConfirmAccount && !Account->text().empty() && !ConfirmAccount->text().empty();
  if (CashOutButton) CashOutButton->interactable = ready;
  if (CashOutButtonText) CashOutButtonText->color = ready ? Color::White() : DisabledTextColor;
}

// Opening grows the card from 0.3 to full size in 0.3 s while the group fades in over the first
// 0.1 s. Closing reverses this and deactivates the panel at the end, so the animation stays
// visible until then.
void CashOutPanel::ShowRules(bool open) {
  if (!RulePanel) return;
  GameObject* card = RuleCard ? RuleCard : RulePanel;
  auto* group = RulePanel->GetComponent<CanvasGroup>();
  // Stops what an earlier call left running on the card and the group, so that quick open and
  // close taps do not have two animations driving the same scale and alpha.
  DOKill(card);
  if (group) Tweens().KillTarget(group);
  if (open) {
    RulePanel->SetActive(true);
    card->rect().localScale = {0.3f, 0.3f, 1};
    if (group) group->alpha = 0;
    DOScale(card, 1.0f, 0.3f).SetEase(Ease::OutBack);
    if (group) DOFade(group, 1, 0.1f);
    return;
  }
  card->rect().localScale = {1, 1, 1};
  Ref<GameObject> panel(RulePanel);
  auto seq = DOSequence(card);
  seq.Append(DOScale(card, 0.3f, 0.3f).SetEase(Ease::InBack));
  // Starting at 0.2 s and lasting 0.1 s, the fade ends together with the 0.3 s scale, just before
  // OnComplete hides the panel.
  if (group) seq.Insert(0.2f, DOFade(group, 0, 0.1f));
  seq.OnComplete([panel] {
    if (panel) panel->SetActive(false);
  });
}

// Checks run from balance to address, and each failure shows its message and returns before the
// loading panel opens or a request goes out.
void CashOutPanel::Send() {
  // The comparison is strict, so a balance exactly equal to the threshold passes.
  if (PlayerDataModule::Instance().Balance() < Decimal(MakeMoneyPanel::CashTotal())) {
    UIManager::Instance().ShowMessage(Replace(GameDefine::ExchangeStr, "{0}", MakeMoneyPanel::CashTotalText()));
    return;
  }
  const std::string address = Account ? Account->text() : "";
  const std::string confirm = ConfirmAccount ? ConfirmAccount->text() : "";
  // The two entries must be identical, including letter case. A mismatch and a malformed address
  // give the same message.
  if (address != confirm || !IsPlainMailAddress(address)) {
    UIManager::Instance().ShowMessage(ConfirmEmailMsg);
    return;
  }
  // Shown before the request and closed by OnRequest, so each path of the request has to end in
  // that event for the loading panel to go away.
  UIManager::Instance().ShowUI(UIPath::LoadingPanel);
  NetModule::Instance().WithDrawBalance(Balance, IsPayPal ? PayType::PayPal : PayType::Amazon, RedeemType::Permanent,
                                        address);
}

void CashOutPanel::OnRequest(EventInfo& info) {
  // Comes before the payload checks, so even an answer with missing values takes the loading panel
  // down.
  UIManager::Instance().CloseUI(UIPath::LoadingPanel);
  if (!info.ValueList || info.ValueList->size() < 2) return;
  const auto& values = *info.ValueList;
  // Values are the state as int and the message as std::string. With another type the cast gives
  // null and that part is skipped, so an unreadable state leaves the request panel open.
  const int* state = std::any_cast<int>(&values[0]);
  const std::string* message = std::any_cast<std::string>(&values[1]);
  if (message) UIManager::Instance().ShowMessage(*message);
  // State 0 closes the request panel; with other states it stays open with the typed addresses,
  // ready for another try.
  if (state && *state == 0) UIManager::Instance().CloseUI(UIPath::CashOutPanel);
}

// Creates all widgets first and then hands them to the component in one block. A new widget needs
// its pointer set there, because the other methods skip null members silently.
GameObject* CashOutPanel::Build(GameObject* parent) {
  PanelFrame frame = BuildPanelFrame("CashOutPanel", parent, "CASH OUT", 1400);
  GameObject* c = frame.content;
  const Color soft(Theme::TextDark.r, Theme::TextDark.g, Theme::TextDark.b, 0.7f);

  // Word marks drawn in type: the two services' names in their colours.
  GameObject* paypal = Node("PayPalLogo", c, {0, 420}, {800, 220});
  Text* paypalMark = AddText(Node("Mark", paypal, {0, 40}, {600, 110}),
                             "<color=#253B80>Pay</color><color=#179BD7>Pal</color>", 104, Color::White());
  paypalMark->wrap = false;
  Text* paypalBalance = AddText(Node("PayPalBalance", paypal, {0, -60}, {700, 80}), "", 56, Theme::TextDark);
  GameObject* amazon = Node("AmazonLogo", c, {0, 420}, {800, 220});
  Text* amazonMark = AddText(Node("Mark", amazon, {0, 50}, {600, 110}), "amazon", 100, Color::FromHex(0x232f3e));
  amazonMark->wrap = false;
  GameObject* smile = Node("Smile", amazon, {10, 0}, {300, 18});
  AddImage(smile, Color::FromHex(0xff9900), ImageShape::RoundedRect, 9)->raycastTarget = false;
  Text* amazonBalance = AddText(Node("AmazonBalance", amazon, {0, -60}, {700, 80}), "", 56, Theme::TextDark);

  Text* editTitle = AddText(Node("EditTitle", c, {0, 235}, {800, 70}), "Input your PayPal email", 46, soft);
  // Builds one outlined box with an input inside; the box image ignores raycasts so that it does
  // not take touches meant for the input.
  auto field = [&](const std::string& name, float y, const std::string& hint) {
    GameObject* box = Node(name + "Box", c, {0, y}, {800, 130});
    Image* boxImage = AddImage(box, Color::White(), ImageShape::RoundedRect, 36);
    boxImage->outlineWidth = 5;
    boxImage->outlineColor = Color(Theme::TextDark.r, Theme::TextDark.g, Theme::TextDark.b, 0.15f);
    boxImage->raycastTarget = false;
    InputField* input = InputField::Build(name, box, {0, 0}, {740, 110}, hint, 48, Theme::TextDark,
                                          Color(0.55f, 0.55f, 0.6f, 1));
    input->characterLimit = 254;
    input->gameObject()->AddComponent<InputFieldNoEmoji>();
    return input;
  };
  InputField* account = field("Account", 120, "Enter PayPal email...");
  InputField* confirm = field("ConfirmAccount", -40, "Confirm PayPal email...");

  Button* send = SkinButton("CashOutButton", c, "CASH OUT", {0, -260}, {560, 170}, 64);
  // Relies on SkinButton creating a child named "Text" that has a Text component; the result is
  // used without a null check.
  Text* sendText = send->gameObject()->FindChild("Text")->GetComponent<Text>();
  GameObject* ruleLink = Node("RuleButton", c, {0, -440}, {400, 90});
  // The clear image gives the link a graphic across its 400 by 90 area while drawing nothing.
  AddImage(ruleLink, Color::Clear());
  Text* ruleLabel = AddText(ruleLink, "", 44, Theme::TextDark);
  ruleLabel->text = "<color=#3B3054>Rules</color>";
  GameObject* underline = Node("Underline", ruleLink, {0, -28}, {120, 5});
  AddImage(underline, Theme::TextDark, ImageShape::RoundedRect, 2.5f)->raycastTarget = false;
  Button* ruleButton = ruleLink->AddComponent<Button>();

  // The rules: a card over a dim, scaled in from the middle.
  GameObject* rules = Fill("RulePanel", frame.root);
  // ShowRules looks this group up to fade the dim and the card together; without it the card would
  // still scale but nothing would fade.
  rules->AddComponent<CanvasGroup>();
  AddImage(rules, Color(0.08f, 0.06f, 0.16f, 0.55f));
  GameObject* ruleCard = Node("Card", rules, {0, 0}, {900, 1100});
  Image* ruleCardImage = AddImage(ruleCard, Color::White(), ImageShape::RoundedRect, 50);
  ruleCardImage->outlineWidth = 6;
  ruleCardImage->outlineColor = Color(1, 1, 1, 0.9f);
  AddText(Node("Title", ruleCard, {0, 460}, {700, 100}), "RULES", 68, Theme::TextDark);
  Text* ruleText = AddText(Node("RuleText", ruleCard, {0, -10}, {780, 760}), "", 40, soft, false,
                           TextAnchor::UpperLeft);
  ruleText->lineSpacing = 1.15f;
  ruleText->bestFit = true;
  Button* ruleClose = SkinButton("RulePanelCloseButton", ruleCard, "OK", {0, -440}, {400, 121}, 56);

  auto* panel = frame.root->AddComponent<CashOutPanel>();
  panel->m_Content = c;
  panel->CloseButton = frame.close;
  panel->AmazonLogo = amazon;
  panel->PayPalLogo = paypal;
  panel->PayPalBalance = paypalBalance;
  panel->AmazonBalance = amazonBalance;
  panel->EditTitle = editTitle;
  panel->Account = account;
  panel->ConfirmAccount = confirm;
  // The placeholders are kept so that SetupView can reword the hints for the gift card.
  panel->AccountHint = account->placeholder;
  panel->ConfirmAccountHint = confirm->placeholder;
  panel->CashOutButton = send;
  panel->CashOutButtonText = sendText;
  panel->RuleButton = ruleButton;
  panel->RulePanel = rules;
  panel->RuleCard = ruleCard;
  panel->RulePanelCloseButton = ruleClose;
  panel->RuleText = ruleText;
  amazon->SetActive(false);
  rules->SetActive(false);
  return frame.root;
}
