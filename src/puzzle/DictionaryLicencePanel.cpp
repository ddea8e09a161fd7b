/*
 * Shows the source and licence text of the definitions in a scrolling card. Build lays out the
 * card with an empty message, and OnShow fills it from the database's metadata, then sizes the
 * text and the scrolled content to fit. The text has to be set before it is measured, and measured
 * before the content height is known.
 */
#include "puzzle/DictionaryLicencePanel.h"

#include <algorithm>
#include <string>

#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/UiBuild.h"
#include "puzzle/PanelCard.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/audio/AudioModule.h"
#include "storage/DictExtra.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {
constexpr float kCardWidth = 880, kCardHeight = 1300;
constexpr float kViewWidth = 780, kViewHeight = 980;
// Shown when the database holds no licence text.
constexpr const char* kFallback =
    "WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.";
// The stored notice is wrapped for a terminal; let the panel wrap it, keeping its paragraphs.
std::string Reflow(const std::string& text) {
  // Single line breaks become spaces and runs of two or more become one blank line: "a\nb\n\n\nc"
  // turns into "a b\n\nc".
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\n\n";
      while (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  return out;
}

}  // namespace

DictionaryLicencePanel::DictionaryLicencePanel() { ShowType = PanelShowType::Largen; }

void DictionaryLicencePanel::Start() {
  // The listener checks this reference first, so a click that arrives after the panel is gone does
  // nothing.
  Ref<DictionaryLicencePanel> self(this);
  if (m_CloseBtn) m_CloseBtn->AddListener([self] {
      if (!self) return;
      AudioModule::Instance().PlayAudioEffect("click");
      UIManager::Instance().CloseUI(self.Get());
    });
}

// Reads both values again on each showing; either one can fall back without the other.
void DictionaryLicencePanel::OnShow(const UIParams&) {
  if (!m_Message) return;
  const std::string source = DictExtra::MetaValue(SourceKey).value_or("WordNet 3.0");
  m_Message->text = "<size=48>" + source + "</size>\n\n" + Reflow(DictExtra::MetaValue(LicenceKey).value_or(kFallback));
  GameObject* text = m_Message->gameObject();
  // The width stays fixed and only the height follows the text.
  text->rect().sizeDelta.y = m_Message->PreferredSize(text->rect().sizeDelta.x).y;
  // The extra 60 matches the message's offset of 30 at the top plus the same below: a text of 1500
  // gives 1560, a short one keeps the view's 980.
  if (GameObject* content = text->parent()) content->rect().sizeDelta.y = std::max(kViewHeight, text->rect().sizeDelta.y + 60);
}

GameObject* DictionaryLicencePanel::Build(GameObject* parent) {
  GameObject* root = Fill("DictionaryLicencePanel", parent);
  auto* panel = root->AddComponent<DictionaryLicencePanel>();
  GameObject* content = BuildPanelCard(root, {kCardWidth, kCardHeight});
  panel->m_Content = content;
  panel->m_CloseBtn = AddPanelHeader(content, "ABOUT THE DEFINITIONS", 100);

  GameObject* view = Node("LicenceView", content, {0, -60}, {kViewWidth, kViewHeight});
  AddImage(view, Color::White(), ImageShape::RoundedRect, 36);
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* scrolled = Node("Content", view, {0, 0}, {kViewWidth, kViewHeight});
  // Pinned to the top edge, so the height set in OnShow extends downwards and the notice opens at
  // its beginning.
  scrolled->rect().anchorMin = scrolled->rect().anchorMax = scrolled->rect().pivot = {0.5f, 1};
  scroll->content = scrolled;
  GameObject* message = Node("Message", scrolled, {0, -30}, {kViewWidth - 80, kViewHeight});
  message->rect().anchorMin = message->rect().anchorMax = message->rect().pivot = {0.5f, 1};
  panel->m_Message = AddText(message, "", 34, Theme::TextDark, false, TextAnchor::UpperLeft);
  panel->m_Message->raycastTarget = false;
  return root;
}

// Ties Build to the path that the dictionary's licence button opens, so this has to run before
// that button is used.
void RegisterDictionaryLicencePanel() {
  Resources::RegisterPrefab(UIPath::DictionaryLicencePanel, &DictionaryLicencePanel::Build);
}
