/*
 * Edits a single line of text. The value is kept as code points in m_Chars, so caret, anchor and
 * length limit count characters, and m_Text is its UTF-8 copy for listeners. One static reference
 * names the focused field; its Update applies the frame's keys and text to m_Chars, then filters,
 * notifies and redraws. Refresh derives the shown text, scroll and caret from that state, so a
 * change to text or caret must be followed by it.
 */
#include "engine/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/UiBuild.h"
#include "engine/Utf8.h"

namespace engine {

namespace Utf8 {

// Malformed bytes become U+FFFD, so a pasted fragment never breaks the field.
std::u32string Decode(const std::string& text) {
  std::u32string out;
  // The loop steps over a bad byte itself and relies on DecodeAt to advance `i` on success.
  for (size_t i = 0; i < text.size();) {
    if (const auto cp = DecodeAt(text, i)) {
      out += *cp;
    } else {
      out += U'\uFFFD';
      ++i;
    }
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) Append(out, cp);
  return out;
}

}  // namespace Utf8

namespace {

// One field takes the keyboard at a time.
Ref<InputField>& Focused() {
  static Ref<InputField> focused;
  return focused;
}

constexpr float kCaretWidth = 4;
// Half a blink: the caret shows for 0.53 s of every 1.06 s.
constexpr double kBlinkSeconds = 0.53;

}  // namespace

// Applies the length limit but neither the filter nor the listeners, and puts the caret at the
// end. m_Text is encoded back from m_Chars, so the two agree even when the input was malformed or
// cut.
void InputField::SetTextWithoutNotify(const std::string& value) {
  m_Chars = Utf8::Decode(value);
  if (characterLimit > 0 && static_cast<int>(m_Chars.size()) > characterLimit) m_Chars.resize(characterLimit);
  m_Text = Utf8::Encode(m_Chars);
  m_Caret = m_Anchor = static_cast<int>(m_Chars.size());
  Refresh();
}

// Needs textFilter to be set. With "12a3" and the caret at 3, a filter that drops the letter gives
// removed = 1 and moves the caret to 2.
void InputField::ApplyFilter() {
  const std::string clean = textFilter(m_Text);
  if (clean == m_Text) return;
  // The caret keeps its place among the characters that stay.
  const std::u32string kept = Utf8::Decode(clean);
  // The min keeps the unsigned subtraction from wrapping when the filter makes the text longer.
  const int removed = static_cast<int>(m_Chars.size() - std::min(m_Chars.size(), kept.size()));
  m_Chars = kept;
  m_Text = clean;
  m_Caret = m_Anchor = std::clamp(m_Caret - removed, 0, static_cast<int>(m_Chars.size()));
}

void InputField::SetText(const std::string& value) {
  const std::string before = m_Text;
  SetTextWithoutNotify(value);
  if (textFilter) ApplyFilter();
  // Compared after the filter, so listeners hear only of a value that really differs.
  if (m_Text != before) Changed();
}

bool InputField::isFocused() const { return Focused().Get() == this; }
InputField* InputField::FocusedField() { return Focused().Get(); }

void InputField::ActivateInputField() {
  if (!interactable || isFocused()) return;
  // The other field finishes first, so its StopTextInput comes before the StartTextInput below.
  if (InputField* other = Focused().Get()) other->DeactivateInputField();
  Focused() = Ref<InputField>(this);
  m_Caret = m_Anchor = static_cast<int>(m_Chars.size());
  // Where the field sits on the window, for the input method's window.
  const Rect local = gameObject()->LocalRect();
  const Affine toWorld = gameObject()->LocalToWorld();
  const Vector2 a = Render::WorldToPixel(toWorld.Apply({local.x, local.y + local.height}));
  const Vector2 b = Render::WorldToPixel(toWorld.Apply({local.x + local.width, local.y}));
  Platform::StartTextInput(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                           static_cast<int>(b.y - a.y));
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Focus is dropped before the listeners run, so one that calls this again returns at the check
  // above.
  Focused() = nullptr;
  Platform::StopTextInput();
  m_Anchor = m_Caret;
  Refresh();
  // A copy, so a listener may change the list while it is being walked.
  const auto listeners = m_OnEndEdit;
  for (const auto& l : listeners) l(m_Text);
}

// The anchor is the fixed end and the caret the moving one; either may be the larger.
void InputField::SetSelection(int anchor, int caretAt) {
  const int n = static_cast<int>(m_Chars.size());
  m_Anchor = std::clamp(anchor, 0, n);
  m_Caret = std::clamp(caretAt, 0, n);
  Refresh();
}

std::string InputField::SelectedText() const {
  const int from = std::min(m_Anchor, m_Caret), to = std::max(m_Anchor, m_Caret);
  return Utf8::Encode(m_Chars.substr(from, to - from));
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (!interactable) return;
  const bool wasFocused = isFocused();
  ActivateInputField();
  // The first tap on an empty field has no letter to aim at, and the caret is already at 0.
  if (!wasFocused && m_Chars.empty()) return;
  // A tap inside the text puts the caret at the nearest letter boundary.
  if (textComponent) {
    // Refresh slides the text object itself by -m_Scroll, so its local coordinates already allow
    // for the scroll.
    const Vector2 local = textComponent->gameObject()->LocalToWorld().Inverse().Apply(e.position);
    const Rect box = textComponent->gameObject()->LocalRect();
    m_Caret = m_Anchor = IndexAt(local.x - box.x);
    Refresh();
  }
}

// Removes [from, to), which the caller must keep within the text. Like Insert, it leaves m_Text
// stale until Update encodes it again.
void InputField::Erase(int from, int to) {
  m_Chars.erase(from, to - from);
  m_Caret = m_Anchor = from;
}

void InputField::DeleteSelection() {
  if (HasSelection()) Erase(std::min(m_Anchor, m_Caret), std::max(m_Anchor, m_Caret));
}

void InputField::Insert(const std::string& utf8) {
  std::u32string add;
  // One line only: line breaks and other control characters are dropped.
  for (char32_t cp : Utf8::Decode(utf8))
    if (cp >= 0x20 && cp != 0x7F) add += cp;
  // Comes before the room is counted, so replaced characters make space for new ones. It happens
  // even if nothing is left to insert.
  DeleteSelection();
  if (characterLimit > 0) {
    // With a limit of 10 and 8 characters present, pasting 5 inserts the first 2.
    const int room = characterLimit - static_cast<int>(m_Chars.size());
    if (room <= 0) return;
    if (static_cast<int>(add.size()) > room) add.resize(room);
  }
  m_Chars.insert(m_Caret, add);
  m_Caret = m_Anchor = m_Caret + static_cast<int>(add.size());
}

void InputField::Changed() {
  const auto listeners = m_OnValueChanged;
  for (const auto& l : listeners) l(m_Text);
}

void InputField::Update() {
  if (!isFocused()) {
    Refresh();
    return;
  }
  if (!interactable) {
    DeactivateInputField();
    return;
  }
  // A press anywhere else ends the editing.
  if (Input::GetMouseButtonDown() && !gameObject()->ContainsWorldPoint(Input::mousePosition())) {
    DeactivateInputField();
    return;
  }
  // Several edits in one frame lead to a single notification, and edits that cancel out lead to
  // none.
  const std::u32string before = m_Chars;
  const int n = static_cast<int>(m_Chars.size());
  const bool shift = Input::shiftHeld();
  // With shift the anchor stays put, which extends the selection. The size is read anew because
  // edits may have changed it since `n` was taken.
  auto moveCaret = [&](int to) {
    m_Caret = std::clamp(to, 0, static_cast<int>(m_Chars.size()));
    if (!shift) m_Anchor = m_Caret;
  };
  if (Input::GetKeyDown(KeyCode::SelectAll)) SetSelection(0, n);
  if (Input::GetKeyDown(KeyCode::Copy) && HasSelection()) Platform::SetClipboardText(SelectedText());
  if (Input::GetKeyDown(KeyCode::Cut) && HasSelection()) {
    Platform::SetClipboardText(SelectedText());
    DeleteSelection();
  }
  if (Input::GetKeyDown(KeyCode::Paste)) Insert(Platform::GetClipboardText());
  if (!Input::inputString().empty()) Insert(Input::inputString());
  if (Input::GetKeyDown(KeyCode::Backspace)) {
    if (HasSelection()) DeleteSelection();
    else if (m_Caret > 0) Erase(m_Caret - 1, m_Caret);
  }
  if (Input::GetKeyDown(KeyCode::Delete)) {
    if (HasSelection()) DeleteSelection();
    else if (m_Caret < static_cast<int>(m_Chars.size())) Erase(m_Caret, m_Caret + 1);
  }
  if (Input::GetKeyDown(KeyCode::LeftArrow)) {
    // Without shift an arrow only collapses the selection: from 2..5, left goes to 2 and right to
    // 5.
    if (HasSelection() && !shift) moveCaret(std::min(m_Anchor, m_Caret));
    else moveCaret(m_Caret - 1);
  }
  if (Input::GetKeyDown(KeyCode::RightArrow)) {
    if (HasSelection() && !shift) moveCaret(std::max(m_Anchor, m_Caret));
    else moveCaret(m_Caret + 1);
  }
  if (Input::GetKeyDown(KeyCode::Home)) moveCaret(0);
  if (Input::GetKeyDown(KeyCode::End)) moveCaret(static_cast<int>(m_Chars.size()));
  if (m_Chars != before) {
    m_Text = Utf8::Encode(m_Chars);
    if (textFilter) ApplyFilter();
    // Checked a second time because the filter may have undone the edit, for example by rejecting
    // the typed letter.
    if (m_Chars != before) Changed();
  }
  // Handled after the edits, so the end-edit listeners receive text typed in the same frame.
  if (Input::GetKeyDown(KeyCode::Return)) {
    DeactivateInputField();
    return;
  }
  Refresh();
}

void InputField::OnDisable() { DeactivateInputField(); }

// Unlike OnDisable, gives up the focus without calling listeners or redrawing.
void InputField::OnDestroy() {
  if (isFocused()) {
    Focused() = nullptr;
    Platform::StopTextInput();
  }
}

// Measures the whole prefix with a temporary Text in the same font size and weight. Indices count
// into the shown text, so a position after the composed letters must include their number.
float InputField::PrefixWidth(int codePoints) const {
  if (!textComponent || codePoints <= 0) return 0;
  // What is shown: the value with the composed text at the caret.
  const std::u32string& chars = m_Shown.empty() ? m_Chars : m_Shown;
  Text probe;
  probe.fontSize = textComponent->fontSize;
  probe.bold = textComponent->bold;
  probe.wrap = false;
  probe.richText = false;
  probe.text = Utf8::Encode(chars.substr(0, codePoints));
  return probe.PreferredSize().x;
}

// Picks the nearest letter boundary. With boundaries at 0, 10, 20 and 30, a tap at 14 gives index
// 1; on a tie the earlier one wins.
int InputField::IndexAt(float localX) const {
  int best = 0;
  float bestDistance = std::abs(localX);
  for (int i = 1; i <= static_cast<int>(m_Chars.size()); ++i) {
    const float d = std::abs(PrefixWidth(i) - localX);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void InputField::Refresh() {
  const bool focused = isFocused();
  // The conditional yields a temporary string, which the reference keeps alive to the end of the
  // function.
  const std::string& composing = focused ? Input::compositionString() : std::string();
  // The composed text shows at the caret, underlined, until the input method commits it.
  std::u32string shown = m_Chars;
  const std::u32string composed = Utf8::Decode(composing);
  shown.insert(std::min<size_t>(m_Caret, shown.size()), composed);
  // Must be set before the PrefixWidth calls below, which measure it.
  m_Shown = shown;
  if (textComponent) {
    textComponent->richText = false;
    textComponent->wrap = false;
    textComponent->text = Utf8::Encode(shown);
  }
  if (placeholder) placeholder->gameObject()->SetActive(shown.empty());
  const float areaWidth = gameObject()->Size().x;
  // The caret stands after the composed text: caret 3 with 2 composed letters measures 5. In a
  // field 200 wide, a caretX of 250 then scrolls by 54, which puts the caret at 196.
  const float caretX = PrefixWidth(m_Caret + static_cast<int>(composed.size()));
  // Keep the caret inside the field: the text slides left as the caret passes the right edge.
  if (caretX - m_Scroll > areaWidth - kCaretWidth) m_Scroll = caretX - areaWidth + kCaretWidth;
  if (caretX - m_Scroll < 0) m_Scroll = caretX;
  // Without focus, text whose end fits goes back to its start.
  if (!focused && caretX <= areaWidth) m_Scroll = 0;
  if (textComponent) {
    RectTransform& r = textComponent->gameObject()->rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {0, 1};
    r.pivot = {0, 0.5f};
    // Both anchors have x = 0, so this is an absolute width; the zero height offset stretches to
    // the field's height.
    r.sizeDelta = {std::max(areaWidth, PrefixWidth(static_cast<int>(m_Chars.size())) + 200), 0};
    r.anchoredPosition = {-m_Scroll, 0};
  }
  // Lays out caret, highlight and underline alike: shifted by the scroll, at least kCaretWidth
  // wide, with the height offset left as it was.
  auto place = [&](Image* image, float from, float to, bool visible) {
    if (!image) return;
    image->gameObject()->SetActive(visible);
    if (!visible) return;
    RectTransform& r = image->gameObject()->rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {0, 1};
    r.pivot = {0, 0.5f};
    r.anchoredPosition = {from - m_Scroll, 0};
    r.sizeDelta = {std::max(kCaretWidth, to - from), r.sizeDelta.y};
  };
  const bool blinkOn = std::fmod(Time::unscaledTime(), 2 * kBlinkSeconds) < kBlinkSeconds;
  place(caret, caretX, caretX + kCaretWidth, focused && blinkOn && !HasSelection());
  const float a = PrefixWidth(std::min(m_Anchor, m_Caret)), b = PrefixWidth(std::max(m_Anchor, m_Caret));
  place(selectionHighlight, a, b, focused && HasSelection());
  const float c0 = PrefixWidth(m_Caret);
  place(compositionUnderline, c0, caretX, focused && !composed.empty());
  if (compositionUnderline) {
    // A thin line under the composed letters, not a full-height bar.
    RectTransform& u = compositionUnderline->gameObject()->rect();
    // Repeated on each call, because `place` has just set the full-height anchors again.
    u.anchorMax = {0, 0};
    u.pivot = {0, 0};
    u.anchoredPosition.y = 16;
    u.sizeDelta.y = 4;
  }
}

InputField* InputField::Build(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                              const std::string& hint, float fontSize, Color textColor, Color hintColor) {
  using namespace UiBuild;
  GameObject* root = Node(name, parent, position, size);
  // The field's own (clear) image takes the taps; children are clipped to it.
  AddImage(root, Color::Clear());
  root->AddComponent<RectMask>();
  // The negative height is an inset from the field's height once `place` stretches the anchors: a
  // field 100 high gets a highlight of 65. The caret below gets 60.
  GameObject* highlight = Node("Selection", root, {0, 0}, {0, -size.y * 0.35f});
  Image* highlightImage = AddImage(highlight, Color(0.35f, 0.6f, 1, 0.35f), ImageShape::RoundedRect, 6);
  highlightImage->raycastTarget = false;
  GameObject* hintObject = Fill("Placeholder", root);
  Text* hintText = AddText(hintObject, hint, fontSize, hintColor, false, TextAnchor::MiddleLeft);
  hintText->wrap = false;
  hintText->richText = false;
  GameObject* textObject = Fill("Text", root);
  Text* text = AddText(textObject, "", fontSize, textColor, false, TextAnchor::MiddleLeft);
  GameObject* underline = Node("Composition", root, {0, 0}, {0, 4});
  Image* underlineImage = AddImage(underline, textColor, ImageShape::Rect);
  underlineImage->raycastTarget = false;
  GameObject* caretObject = Node("Caret", root, {0, 0}, {kCaretWidth, -size.y * 0.4f});
  Image* caretImage = AddImage(caretObject, textColor, ImageShape::Rect);
  caretImage->raycastTarget = false;
  auto* field = root->AddComponent<InputField>();
  field->textComponent = text;
  field->placeholder = hintText;
  field->caret = caretImage;
  field->selectionHighlight = highlightImage;
  field->compositionUnderline = underlineImage;
  // Brings the new parts into their first state: hint shown, caret and highlight hidden.
  field->Refresh();
  return field;
}

}  // namespace engine
