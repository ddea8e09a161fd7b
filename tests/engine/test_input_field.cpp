/*
 * Drives an InputField with injected text, compositions and key presses, and checks its value,
 * caret, selection, shown text and callbacks. The fixture builds a field and taps it, because
 * typed text only reaches a field that has the focus. The two listeners record each reported value
 * in changes and ended, so tests can check how often and with what text they were called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/InputField.h"
#include "engine/Platform.h"
#include "support/EngineFixture.h"

using engine::Input::InjectComposition;
using engine::Input::InjectKeyDown;
using engine::Input::InjectText;
using engine::InputField;
using engine::KeyCode;

namespace {

class InputFieldTest : public zqtest::EngineFixture {
 protected:
  void SetUp() override {
    // Comes first, since the field is built under the Root() that the base fixture provides.
    EngineFixture::SetUp();
    field = InputField::Build("Mail", Root(), {0, 0}, {800, 120}, "Enter email...", 48, engine::Color::Black(),
                              engine::Color(0.5f, 0.5f, 0.5f, 1));
    field->AddValueChangedListener([this](const std::string& v) { changes.push_back(v); });
    field->AddEndEditListener([this](const std::string& v) { ended.push_back(v); });
    Step();
    Tap({0, 0});
    ASSERT_TRUE(field->isFocused());
  }
  static void Type(const std::string& text) {
    WithInput([text] { InjectText(text); });
  }
  static void Key(KeyCode key, bool shift = false) {
    WithInput([key, shift] { InjectKeyDown(key, shift); });
  }
  bool PlaceholderShown() const { return field->placeholder->gameObject()->activeSelf(); }

  InputField* field = nullptr;
  std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingFillsTheFieldAndHidesThePlaceholder) {
  EXPECT_TRUE(PlaceholderShown());
  Type("me@");
  Type("mail.com");
  EXPECT_EQ(field->text(), "me@mail.com");
  EXPECT_EQ(field->textComponent->text, "me@mail.com");
  EXPECT_FALSE(PlaceholderShown());
  EXPECT_EQ(field->caretPosition(), 11);
  // Each injected piece of text gives one notification with the whole new value, not one per
  // character.
  EXPECT_EQ(changes, (std::vector<std::string>{"me@", "me@mail.com"}));
  // Markup typed by the player is shown as it is.
  Type("<size=9>");
  EXPECT_FALSE(field->textComponent->richText);
}

TEST_F(InputFieldTest, NonLatinAndComposedTextCountCodePoints) {
  Type("\xE4\xB8\xAD");  // a committed CJK character
  WithInput([] { InjectComposition("\xE6\x96\x87"); });
  // Shown at the caret while composing, but not part of the value yet.
  EXPECT_EQ(field->text(), "\xE4\xB8\xAD");
  // The value ends before the composed character, while the shown text already includes it.
  EXPECT_EQ(field->textComponent->text, "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_TRUE(field->compositionUnderline->gameObject()->activeSelf());
  Type("\xE6\x96\x87");  // the input method commits it
  EXPECT_EQ(field->text(), "\xE4\xB8\xAD\xE6\x96\x87");
  // The caret counts characters, not bytes: the text is two characters long but takes six bytes.
  EXPECT_EQ(field->caretPosition(), 2);
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "\xE4\xB8\xAD");  // one character, three bytes
}

TEST_F(InputFieldTest, CaretMovesAndBackspaceOrDeleteRemoveOneCharacter) {
  Type("abcd");
  Key(KeyCode::LeftArrow);
  Key(KeyCode::LeftArrow);
  // Two steps left put the caret between b and c. Backspace then takes the b before it and Delete
  // the c after it, which leaves the caret between a and d, where X goes.
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "acd");
  Key(KeyCode::Delete);
  EXPECT_EQ(field->text(), "ad");
  Type("X");
  EXPECT_EQ(field->text(), "aXd");
  Key(KeyCode::Home);
  Key(KeyCode::Backspace);  // nothing before the caret
  EXPECT_EQ(field->text(), "aXd");
  Key(KeyCode::End);
  Key(KeyCode::Delete);  // nothing after it
  EXPECT_EQ(field->text(), "aXd");
}

TEST_F(InputFieldTest, ASelectionIsReplacedByTypingAndRemovedByBackspace) {
  Type("hello world");
  // Shift keeps the starting end of the selection in place, so two steps left from the end cover
  // "ld".
  Key(KeyCode::LeftArrow, true);
  Key(KeyCode::LeftArrow, true);
  EXPECT_EQ(field->SelectedText(), "ld");
  EXPECT_TRUE(field->selectionHighlight->gameObject()->activeSelf());
  // Typing removes the selected "ld" and inserts the new text in its place.
  Type("LD!");
  EXPECT_EQ(field->text(), "hello worLD!");
  Key(KeyCode::SelectAll);
  EXPECT_EQ(field->SelectedText(), "hello worLD!");
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(PlaceholderShown());
}

TEST_F(InputFieldTest, PasteInsertsOneLineAtTheCaretAndCopyCutFillTheClipboard) {
  ASSERT_TRUE(engine::Platform::SetClipboardText("friend@example.org\n"));
  Type("to: ");
  Key(KeyCode::Paste);
  EXPECT_EQ(field->text(), "to: friend@example.org");  // the line break is dropped
  Key(KeyCode::Home);
  // Four steps right from the start select "to: ", including the space at its end, which the
  // clipboard must keep.
  for (int i = 0; i < 4; ++i) Key(KeyCode::RightArrow, true);
  Key(KeyCode::Cut);
  EXPECT_EQ(field->text(), "friend@example.org");
  EXPECT_EQ(engine::Platform::GetClipboardText(), "to: ");
  Key(KeyCode::SelectAll);
  Key(KeyCode::Copy);
  EXPECT_EQ(engine::Platform::GetClipboardText(), "friend@example.org");
}

TEST_F(InputFieldTest, ALimitAndThePressElsewhereEndTheEditing) {
  field->characterLimit = 5;
  Type("abcdefgh");
  // Text over the limit is cut, not refused as a whole: five of the eight characters stay.
  EXPECT_EQ(field->text(), "abcde");
  Tap({0, 600});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"abcde"}));
  // The field has lost the focus, so this text must not reach it.
  Type("zz");
  EXPECT_EQ(field->text(), "abcde");
}

TEST_F(InputFieldTest, ReturnEndsTheEditingAndAnotherFieldTakesTheKeyboard) {
  // Placed 300 units below the first field. Both are 120 high, so the tap can hit only one of
  // them.
  InputField* other = InputField::Build("Confirm", Root(), {0, -300}, {800, 120}, "", 48, engine::Color::Black(),
                                        engine::Color::Black());
  Step();
  Tap({0, -300});
  EXPECT_TRUE(other->isFocused());
  // Focus moves with one tap; the first field gives it up without a separate press elsewhere.
  EXPECT_FALSE(field->isFocused());
  Type("x");
  EXPECT_EQ(other->text(), "x");
  EXPECT_EQ(field->text(), "");
  Key(KeyCode::Return);
  EXPECT_FALSE(other->isFocused());
}

}  // namespace
