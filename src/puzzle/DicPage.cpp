/*
 * Builds a dictionary page and shares its drags between vertical scrolling and the carousel. A new
 * page shows its spinner, and UpdateMessage switches between that and the text. Each drag starts
 * as a scroll; once OnDrag finds it sideways, the rest of it goes to the callbacks until OnEndDrag
 * clears the flag.
 */
#include "puzzle/DicPage.h"

#include <algorithm>
#include <cmath>

#include "engine/UiBuild.h"
#include "screens/Theme.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {
constexpr int kSpinnerDots = 10;
}

DicPage* DicPage::Build(GameObject* parent, Vector2 size) {
  GameObject* root = Node("DicPage", parent, {0, 0}, size);
  Image* paper = AddImage(root, Color::White(), ImageShape::RoundedRect, 44);
  paper->lipDepth = 8;
  paper->lipColor = Color::FromHex(0xd8d2e6);
  GameObject* viewport = Node("Viewport", root, {0, 0}, {size.x, size.y - 16});
  viewport->AddComponent<RectMask>();
  auto* page = root->AddComponent<DicPage>();

  GameObject* content = Node("Content", viewport, {0, 0}, {size.x, size.y - 16});
  // Anchored and pivoted at the top edge, so a taller text grows downwards and offset 0 shows its
  // first line.
  content->rect().anchorMin = content->rect().anchorMax = content->rect().pivot = {0.5f, 1};
  GameObject* message = Node("Message", content, {0, -Padding}, {size.x - 2 * Padding, size.y - 2 * Padding});
  message->rect().anchorMin = message->rect().anchorMax = message->rect().pivot = {0.5f, 1};
  page->m_Message = AddText(message, "", 44, Theme::TextDark, false, TextAnchor::UpperLeft);
  page->m_Message->lineSpacing = 1.12f;
  page->m_Message->raycastTarget = false;
  message->SetActive(false);
  page->content = content;

  // A ring of dots that fade round it; turning it reads as loading.
  GameObject* loading = Node("Loading", viewport, {0, 0}, {140, 140});
  for (int i = 0; i < kSpinnerDots; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kSpinnerDots;
    GameObject* dot = Node("Dot", loading, {std::cos(angle) * 54, std::sin(angle) * 54}, {24, 24});
    // Runs from 0.15 at the first dot to 1 at the tenth, which makes the turning visible.
    const float alpha = 0.15f + 0.85f * static_cast<float>(i) / (kSpinnerDots - 1);
    AddImage(dot, Theme::Accent.WithAlpha(alpha), ImageShape::Circle)->raycastTarget = false;
  }
  page->m_Loading = loading;
  return page;
}

void DicPage::Start() {
  if (!m_Loading) return;
  m_Loading->rect().localRotationZ = 0;
  // A full turn ends where it began, so the restart shows no jump.
  m_Spin = DOLocalRotateZ(m_Loading, -360, 0.8f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

// The spin loops without end, so it has to be stopped along with the page.
void DicPage::OnDestroy() { m_Spin.Kill(); }

// An empty message brings the spinner back. With isCallback set, a text already on show is kept;
// without it, the text is replaced.
void DicPage::UpdateMessage(const std::string& message, bool isCallback) {
  GameObject* text = m_Message ? m_Message->gameObject() : nullptr;
  if (message.empty()) {
    if (text) text->SetActive(false);
    if (m_Loading) m_Loading->SetActive(true);
    return;
  }
  if (isCallback && text && text->activeSelf()) return;
  // Pages are reused, so a new word must not inherit the last one's fling or scroll offset.
  StopMovement();
  if (content) content->rect().anchoredPosition.y = 0;
  if (text) {
    m_Message->text = message;
    text->SetActive(true);
    const float width = text->rect().sizeDelta.x;
    const float height = m_Message->PreferredSize(width).y;
    text->rect().sizeDelta.y = height;
    // The content is never shorter than the viewport: on a page 1000 high, a text of 400 gives 984
    // and one of 1200 gives 1312.
    if (content) content->rect().sizeDelta.y = std::max(gameObject()->Size().y - 16, height + 2 * Padding);
  }
  if (m_Loading) m_Loading->SetActive(false);
}

void DicPage::OnPointerDown(PointerEventData& e) {
  ScrollRect::OnPointerDown(e);
  if (OnTouch) OnTouch();
}

void DicPage::OnBeginDrag(PointerEventData& e) {
  m_IsDragX = false;
  m_StartPos = e.position;
  ScrollRect::OnBeginDrag(e);
}

void DicPage::OnDrag(PointerEventData& e) {
  if (!m_IsDragX) {
    const Vector2 d = e.position - m_StartPos;
    // Tested on every move until it holds: 25 across and 10 down turns sideways, 25 across and 40
    // down goes on scrolling.
    if (std::fabs(d.x) > SidewaysThreshold && std::fabs(d.x) >= std::fabs(d.y)) {
      m_IsDragX = true;
      // Measuring restarts here, so the carousel starts from 0 instead of jumping by the
      // threshold.
      m_StartPos = e.position;
      CancelDrag();
      if (OnDragStart) OnDragStart();
      return;
    }
    ScrollRect::OnDrag(e);
    return;
  }
  if (OnDragKeep) OnDragKeep(e.position.x - m_StartPos.x);
}

void DicPage::OnEndDrag(PointerEventData& e) {
  if (!m_IsDragX) {
    ScrollRect::OnEndDrag(e);
    return;
  }
  m_EndPos = e.position;
  m_IsDragX = false;
  if (OnDragEnd) OnDragEnd(e.position.x - m_StartPos.x);
}
