#pragma once
// Keeps emoji and other characters the game's font cannot show out of a text field: on every
// change of the field, characters outside the basic plane (surrogate pairs in 16-bit text),
// private-use and unassigned code points and the dingbats U+2702..U+27B0 are removed.
#include <string>
#include <vector>

#include "engine/InputField.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class InputFieldNoEmoji : public engine::Component {
 public:
  // The field, found on the same object when the control starts. The field's value itself is
  // cleaned, so what it shows and what the game reads from it agree.
  engine::InputField* m_Input = nullptr;
  // The character classes removed, in order, as regular-expression text (kept for reference;
  // the filter below implements them on code points).
  std::vector<std::string> patten{"\\p{Cs}", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"};
  // Without a field: a label whose text is cleaned whenever it changes.
  engine::Text* m_Text = nullptr;

  static std::string FilterText(const std::string& text);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnValueChanged();
  std::string m_LastSeen;
};
