#include "widgets/InputFieldNoEmoji.h"

#include <unicode/uchar.h>

#include "core/Utf16.h"

namespace {

bool Unwanted(char32_t cp) {
  if (cp >= 0x10000) return true;  // a surrogate pair in 16-bit text (emoji among them)
  const auto type = u_charType(static_cast<UChar32>(cp));
  if (type == U_SURROGATE || type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED) return true;
  return cp >= 0x2702 && cp <= 0x27B0;  // dingbats
}

}  // namespace

std::string InputFieldNoEmoji::FilterText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : Utf16::CodePoints(text))
    if (!Unwanted(cp)) out += Utf16::EncodeCodePoint(cp);
  return out;
}

// The field runs the filter after each edit and before its listeners hear of it, so nothing ever
// sees the unfiltered value.
void InputFieldNoEmoji::Awake() {
  if (!m_Input) m_Input = gameObject()->GetComponent<engine::InputField>();
  if (m_Input) m_Input->textFilter = &FilterText;
}

void InputFieldNoEmoji::Start() {
  if (!m_Input && !m_Text) {
    m_Text = gameObject()->GetComponent<engine::Text>();
  }
  OnValueChanged();
}

void InputFieldNoEmoji::Update() {
  if (!m_Input && m_Text && m_Text->text != m_LastSeen) OnValueChanged();
}

void InputFieldNoEmoji::OnValueChanged() {
  if (m_Input) {
    const std::string clean = FilterText(m_Input->text());
    if (clean != m_Input->text()) m_Input->SetTextWithoutNotify(clean);
    return;
  }
  if (m_Text) m_Text->text = FilterText(m_Text->text);
  m_LastSeen = m_Text ? m_Text->text : std::string();
}
