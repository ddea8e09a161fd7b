#include "widgets/InputFieldNoEmoji.h"

#include "core/Utf16.h"

namespace {
bool Unwanted(char32_t cp) {
  if (cp >= 0x10000) return true;                  // a surrogate pair in 16-bit text (emoji)
  if (cp >= 0xD800 && cp <= 0xDFFF) return true;   // lone surrogate
  if (cp >= 0xE000 && cp <= 0xF8FF) return true;   // private use
  if (cp >= 0xFDD0 && cp <= 0xFDEF) return true;   // noncharacters: never assigned
  if (cp == 0xFFFE || cp == 0xFFFF) return true;
  return cp >= 0x2702 && cp <= 0x27B0;             // dingbats
}
}  // namespace

std::string InputFieldNoEmoji::FilterText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : Utf16::CodePoints(text))
    if (!Unwanted(cp)) out += Utf16::EncodeCodePoint(cp);
  return out;
}

void InputFieldNoEmoji::Start() {
  if (!m_Input) m_Input = gameObject()->GetComponent<engine::Text>();
  if (!m_Text) m_Text = m_Input;
  OnValueChanged();
}

void InputFieldNoEmoji::Update() {
  if (m_Input && m_Input->text != m_LastSeen) OnValueChanged();
}

void InputFieldNoEmoji::OnValueChanged() {
  if (m_Text) m_Text->text = FilterText(m_Text->text);
  m_LastSeen = m_Input ? m_Input->text : std::string();
}
