#pragma once
// A single-line text field: a tap focuses it and asks the platform for text entry; typed and
// composed text (input methods, so any script works), a caret, a selection, backspace and delete,
// the arrows, select all, copy, cut and paste; a placeholder shows while it is empty. Positions
// count code points.
#include <functional>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Ui.h"

namespace engine {

class InputField : public Component, public IPointerClickHandler {
 public:
  Text* textComponent = nullptr;  // shows the value (its object is moved to keep the caret in view)
  Text* placeholder = nullptr;
  Image* caret = nullptr;
  Image* selectionHighlight = nullptr;
  Image* compositionUnderline = nullptr;
  int characterLimit = 0;  // code points; 0 for no limit
  bool interactable = true;

  // Rewrites the value after every edit, before anyone hears of the change (a character filter).
  std::function<std::string(const std::string&)> textFilter;

  using Listener = std::function<void(const std::string&)>;
  void AddValueChangedListener(Listener listener) { m_OnValueChanged.push_back(std::move(listener)); }
  void AddEndEditListener(Listener listener) { m_OnEndEdit.push_back(std::move(listener)); }

  const std::string& text() const { return m_Text; }
  // Sets the value, caret at its end, and reports the change.
  void SetText(const std::string& value);
  // The same without reporting it (for a filter that rewrites the value in its listener).
  void SetTextWithoutNotify(const std::string& value);

  bool isFocused() const;
  // The field that has the keyboard, or null.
  static InputField* FocusedField();
  void ActivateInputField();
  void DeactivateInputField();

  int caretPosition() const { return m_Caret; }
  int selectionAnchor() const { return m_Anchor; }
  void SetSelection(int anchor, int caretAt);
  std::string SelectedText() const;

  // Builds a field with its text, placeholder, caret and highlight under `parent`.
  static InputField* Build(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                           const std::string& hint, float fontSize, Color textColor, Color hintColor);

  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Insert(const std::string& utf8);
  void DeleteSelection();
  void Erase(int from, int to);
  void Changed();
  void ApplyFilter();
  void Refresh();
  float PrefixWidth(int codePoints) const;
  int IndexAt(float localX) const;
  bool HasSelection() const { return m_Anchor != m_Caret; }

  std::string m_Text;
  std::u32string m_Chars;
  std::u32string m_Shown;  // m_Chars with the composition, as last laid out
  int m_Caret = 0, m_Anchor = 0;
  float m_Scroll = 0;
  std::vector<Listener> m_OnValueChanged, m_OnEndEdit;
};

namespace Utf8 {
std::u32string Decode(const std::string& text);
std::string Encode(const std::u32string& text);
}  // namespace Utf8

}  // namespace engine
