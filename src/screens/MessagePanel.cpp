/*
 * Plays one toast at a time on a reusable object. Show restarts the whole slide even when a toast
 * is already up, and the sequence's last callback switches the object off; m_Sequence is set only
 * while a toast is running.
 */
#include "screens/MessagePanel.h"

#include "engine/UiBuild.h"
#include "screens/Theme.h"

using namespace engine;

void MessagePanel::Show(const std::string& message) {
  // Without the kill, the older sequence would go on moving the content and switch off the new
  // message too early.
  if (m_Sequence) {
    m_Sequence.Kill();
    m_Sequence = {};
  }
  if (m_MessageText) m_MessageText->text = message;
  if (m_Content) m_Content->rect().anchoredPosition = {0, 300};
  gameObject()->SetActive(true);
  if (!m_Content) return;
  Ref<MessagePanel> self(this);
  auto seq = DOSequence(gameObject());
  seq.Append(DOAnchorPosY(m_Content, -20, 0.2f));
  seq.AppendInterval(2.3f);
  seq.Append(DOAnchorPosY(m_Content, 300, 0.3f));
  seq.AppendInterval(0.1f);
  // Reached after 0.2 + 2.3 + 0.3 + 0.1 = 2.9 seconds.
  seq.AppendCallback([self] {
    if (!self) return;
    self->gameObject()->SetActive(false);
    self->m_Sequence = {};
  });
  m_Sequence = seq;
}

void MessagePanel::Hide() {
  if (m_Sequence) m_Sequence.Kill();
  m_Sequence = {};
  gameObject()->SetActive(false);
}

void MessagePanel::OnDestroy() { m_Sequence = {}; }

GameObject* MessagePanel::Build(GameObject* parent) {
  using namespace UiBuild;
  GameObject* root = Fill("MessagePanel", parent);
  GameObject* content = Node("Content", root, {0, 300}, {900, 130});
  // Hangs from the top edge of the screen.
  content->rect().anchorMin = content->rect().anchorMax = {0.5f, 1};
  // With the pivot on its top edge, y 300 puts the 130 high strip wholly above the screen and y
  // -20 leaves it 20 below the edge.
  content->rect().pivot = {0.5f, 1};
  AddImage(content, Color(0.13f, 0.11f, 0.2f, 0.88f), ImageShape::RoundedRect, 40)->raycastTarget = false;
  GameObject* label = Node("MessageText", content, {0, 0}, {840, 110});
  Text* text = AddText(label, "", 44, Color::White());
  text->bestFit = true;
  auto* panel = root->AddComponent<MessagePanel>();
  panel->m_Content = content;
  panel->m_MessageText = text;
  return root;
}
