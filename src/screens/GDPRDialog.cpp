/*
 * Builds the consent dialog from plain UI nodes and hands the player's choice to GDPRConsent.
 * Build lays out the objects, adds the component to the root and fills its pointers; Start then
 * attaches the button listeners, so the pointers must be set before it runs. The choice has no
 * variable of its own: whether FillObj is active is the answer, flipped by OnChangeConsent and
 * read by OnConfirm. This dialog stores nothing until the player confirms.
 */
#include "screens/GDPRDialog.h"

#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/consent/GDPRConsent.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

constexpr const char* kTitle = "Your privacy";
constexpr const char* kBody =
    "We and our ad partners would like to use your device's advertising ID to show ads that suit "
    "your interests and to measure how they do.\n\n"
    "The game stays free and every level stays open whatever you choose.";
constexpr const char* kChoice = "Show me personalised ads";

}  // namespace

GDPRDialog::GDPRDialog() {
  EscapeType = WindowEscapeType::None;
  ShowType = PanelShowType::Largen;
}

void GDPRDialog::Start() {
  GDPRConsent::Instance().SendAnalytics("ShowGDPRPanel");
  // The listeners hold a Ref and test it, because a bare this would dangle if a button fired after
  // the dialog was destroyed.
  Ref<GDPRDialog> self(this);
  if (ChangeConsentButton) ChangeConsentButton->AddListener([self] {
      if (self) self->OnChangeConsent();
    });
  if (ConfirmButton) ConfirmButton->AddListener([self] {
      if (self) self->OnConfirm();
    });
}

void GDPRDialog::OnChangeConsent() {
  // activeSelf is the object's own flag, so the flip does not depend on whether its parents are
  // shown.
  if (FillObj) FillObj->SetActive(!FillObj->activeSelf());
}

void GDPRDialog::OnConfirm() {
  // Read the tick before CloseUI, since FillObj belongs to the dialog being closed. A missing
  // FillObj counts as no consent.
  const bool consent = FillObj && FillObj->activeSelf();
  GDPRConsent::Instance().SetConsentState(consent);
  UIManager::Instance().CloseUI(this);
  // Uses only the local copy of the answer, so it does not matter what closing has done to the
  // dialog.
  GDPRConsent::Instance().SendAnalytics("GDPRStateChange", consent ? "True" : "False");
}

GameObject* GDPRDialog::Build(GameObject* parent) {
  GameObject* root = Fill("GDPRDialog", parent);
  // The dimmed screen behind the card also keeps taps off whatever lies under it.
  AddImage(root, Color(0.08f, 0.06f, 0.16f, 0.6f));

  GameObject* content = Node("Content", root, {0, 0}, {900, 1120});
  GameObject* shadow = Node("Shadow", content, {0, -14}, {900, 1120});
  AddImage(shadow, Color(0, 0, 0, 0.22f), ImageShape::RoundedRect, 56)->raycastTarget = false;
  GameObject* cardObject = Fill("Card", content);
  Image* card = AddImage(cardObject, Theme::Panel, ImageShape::RoundedRect, 56);
  card->outlineWidth = 6;
  card->outlineColor = Color(1, 1, 1, 0.9f);

  // A round badge that overlaps the card's top edge.
  GameObject* badge = Node("Badge", content, {0, 540}, {200, 200});
  Image* badgeImage = AddImage(badge, Theme::Accent, ImageShape::Circle);
  badgeImage->outlineWidth = 12;
  badgeImage->outlineColor = Theme::Panel;
  badgeImage->raycastTarget = false;
  GameObject* badgeMark = Node("Mark", badge, {0, 4}, {200, 200});
  AddText(badgeMark, "?", 120, Color::White());

  GameObject* title = Node("Title", content, {0, 330}, {780, 110});
  AddText(title, kTitle, 76, Theme::TextDark);

  GameObject* body = Node("Body", content, {0, 95}, {760, 330});
  Text* bodyText = AddText(body, kBody, 42, Color(Theme::TextDark.r, Theme::TextDark.g, Theme::TextDark.b, 0.8f), false);
  bodyText->lineSpacing = 1.15f;
  bodyText->bestFit = true;

  // The choice: a tick box and its label on one tappable row.
  GameObject* row = Node("ChangeConsentButton", content, {0, -170}, {780, 140});
  // This image is the tap area of the whole row. The box and fill images above it give up their
  // raycasts so that a tap on them still lands here.
  AddImage(row, Color(Theme::Accent.r, Theme::Accent.g, Theme::Accent.b, 0.12f), ImageShape::RoundedRect, 36);
  // In the 780 wide row the box covers x -346 to -254 and the label -220 to 340, which leaves a
  // gap of 34 between them.
  GameObject* box = Node("Box", row, {-300, 0}, {92, 92});
  Image* boxImage = AddImage(box, Color::White(), ImageShape::RoundedRect, 22);
  boxImage->outlineWidth = 6;
  boxImage->outlineColor = Theme::Accent;
  boxImage->raycastTarget = false;
  GameObject* fill = Node("FillObj", box, {0, 0}, {64, 64});
  AddImage(fill, Theme::Accent, ImageShape::RoundedRect, 14)->raycastTarget = false;
  // The tick: a short and a long stroke.
  GameObject* shortStroke = Node("TickShort", fill, {-12, -4}, {30, 11});
  shortStroke->rect().localRotationZ = -45;
  AddImage(shortStroke, Color::White(), ImageShape::RoundedRect, 5.5f)->raycastTarget = false;
  GameObject* longStroke = Node("TickLong", fill, {6, 3}, {46, 11});
  longStroke->rect().localRotationZ = 50;
  AddImage(longStroke, Color::White(), ImageShape::RoundedRect, 5.5f)->raycastTarget = false;
  GameObject* label = Node("Label", row, {60, 0}, {560, 110});
  Text* labelText = AddText(label, kChoice, 44, Theme::TextDark, true, TextAnchor::MiddleLeft);
  labelText->bestFit = true;
  auto* change = row->AddComponent<Button>();

  Button* confirm = MakeButton("ConfirmButton", content, "CONFIRM", {0, -400}, {560, 160}, Theme::Accent,
                               Color::White(), 64);

  auto* dialog = root->AddComponent<GDPRDialog>();
  dialog->m_Content = content;
  dialog->ChangeConsentButton = change;
  dialog->ConfirmButton = confirm;
  dialog->FillObj = fill;
  // Unticked at first: consent has to be given, not assumed.
  fill->SetActive(false);
  return root;
}

void RegisterGDPRDialog() { Resources::RegisterPrefab(UIPath::GDPRDialog, &GDPRDialog::Build); }
