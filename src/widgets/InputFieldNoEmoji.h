#pragma once
// Keeps emoji and other characters the game's font cannot show out of a text field's label.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class InputFieldNoEmoji : public engine::Component {
 public:
  // The engine has no text-input widget yet: the label itself is the field, and a change of its
  // text is what a value-changed event would report.
  engine::Text* m_Input = nullptr;
  // The character classes removed, in order, as regular-expression text (kept for reference;
  // the filter below implements them on code points).
  std::vector<std::string> patten{"\\p{Cs}", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"};
  engine::Text* m_Text = nullptr;

  // `text` without characters outside the basic plane (surrogate pairs in 16-bit text),
  // private-use characters, noncharacters and the dingbats U+2702..U+27B0.
  static std::string FilterText(const std::string& text);

  void Start() override;
  void Update() override;

 private:
  void OnValueChanged();
  std::string m_LastSeen;
};
