/*
 * Tests a listener that passes pointer, drag and selection events on to assignable callbacks, and
 * a component that strips emoji and similar characters from text. The listener tests send
 * simulated input and check which callbacks fire and in what order. The filter is checked first as
 * a plain function over a table of UTF-8 strings, then attached to a label and to an input field,
 * where cleaning happens as frames and typing go on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UiBuild.h"
#include "support/EngineFixture.h"
#include "engine/InputField.h"
#include "widgets/InputFieldNoEmoji.h"
#include "widgets/TouchEventListener.h"

using engine::GameObject;

namespace {

class TouchEventListenerTest : public zqtest::EngineFixture {};

TEST_F(TouchEventListenerTest, ForwardsPressReleaseClickAndDragWithItsObject) {
  GameObject* o = engine::UiBuild::Node("Area", Root(), {0, 0}, {400, 400});
  engine::UiBuild::AddImage(o, engine::Color::White());
  TouchEventListener* listener = TouchEventListener::Get(o);
  // A second Get returns the component that is already there, so callers can ask for it repeatedly
  // without getting events twice.
  EXPECT_EQ(TouchEventListener::Get(o), listener);

  std::vector<std::string> log;
  // Builds a callback that checks the sender and logs a name. The name is kept as a pointer, which
  // is fine for the string literals passed here because they last as long as the program.
  auto note = [&log, o](const char* what) {
    return [&log, o, what](GameObject* from) {
      EXPECT_EQ(from, o);
      log.push_back(what);
    };
  };
  auto noteDrag = [&log, o](const char* what) {
    return [&log, o, what](GameObject* from, engine::PointerEventData&) {
      EXPECT_EQ(from, o);
      log.push_back(what);
    };
  };
  listener->onDown = note("down");
  listener->onUp = note("up");
  listener->onClick = note("click");
  listener->onDragBengin = noteDrag("begin");
  listener->onDrag = noteDrag("drag");
  listener->onDragEnd = noteDrag("end");

  Tap({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));

  log.clear();
  Press({0, 0});
  // The move of 150 stays inside the 400 by 400 area, so the missing click is due to the drag and
  // not to leaving the object. The release is reported before the end of the drag.
  MoveTo({0, 150});
  Release({0, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
}

TEST_F(TouchEventListenerTest, APressSelectsTheObjectWhichThenHearsEachFrameAndTheArrowsUntilAnotherPress) {
  GameObject* o = engine::UiBuild::Node("Target", Root(), {0, 0}, {200, 200});
  engine::UiBuild::AddImage(o, engine::Color::White());
  auto* listener = TouchEventListener::Get(o);
  int selects = 0, updates = 0, moves = 0;
  listener->onSelect = [&](GameObject*) { ++selects; };
  listener->onUpdateSelect = [&](GameObject*) { ++updates; };
  listener->onMove = [&](GameObject*) { ++moves; };
  Step();
  EXPECT_EQ(updates, 0);  // nothing is selected before a press
  Tap({0, 0});
  EXPECT_EQ(selects, 1);
  Step(3);
  // A lower bound, because the frames of the tap itself may add updates to the three stepped here.
  EXPECT_GE(updates, 3);
  PressKey(engine::KeyCode::LeftArrow);
  PressKey(engine::KeyCode::RightArrow);
  EXPECT_EQ(moves, 2);
  // Far outside the 200 by 200 target. The count is taken after this tap, as updates may still
  // arrive until the press lands.
  Tap({0, 700});  // a press on nothing clears the selection
  const int before = updates;
  Step(2);
  EXPECT_EQ(updates, before);
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), nullptr);
}

// One row of the filter table: UTF-8 input and the text that must be left.
struct FilterCase {
  const char* input;
  const char* expected;
};

class InputFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(InputFilterTest, RemovesOnlyUnwantedCharacters) {
  EXPECT_EQ(InputFieldNoEmoji::FilterText(GetParam().input), GetParam().expected);
}

// Some literals are split, as in "\x82" "b", because a hex escape takes in every hex digit that
// follows and would swallow the b. Before y or z no split is needed. The rows around U+2702 and
// U+27B0 test both ends of that range: the ends are removed, U+2701 and U+27B1 are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, InputFilterTest,
    ::testing::Values(FilterCase{"plain text 123", "plain text 123"},
                      FilterCase{"caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87", "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87"},
                      FilterCase{"hi \xF0\x9F\x98\x80!", "hi !"},                // U+1F600, a surrogate pair
                      FilterCase{"a\xE2\x9C\x82" "b\xE2\x9E\xB0" "c", "abc"},   // U+2702 and U+27B0
                      FilterCase{"\xE2\x9C\x81\xE2\x9E\xB1", "\xE2\x9C\x81\xE2\x9E\xB1"},  // just outside
                      FilterCase{"x\xEE\x80\x80y", "xy"},                         // private use U+E000
                      FilterCase{"a\xCD\xB8" "b\xCD\xB7", "ab\xCD\xB7"},  // U+0378 unassigned, U+0377 assigned
                      FilterCase{"\xEF\xB7\x90z", "z"},                          // noncharacter U+FDD0
                      FilterCase{"", ""}));

TEST_F(TouchEventListenerTest, InputFieldLabelIsCleanedOnEveryChange) {
  GameObject* o = engine::UiBuild::Node("Mail", Root());
  engine::Text* label = engine::UiBuild::AddText(o, "me\xF0\x9F\x98\x80", 40, engine::Color::Black());
  o->AddComponent<InputFieldNoEmoji>();
  Step();
  EXPECT_EQ(label->text, "me");
  // Assigned straight to the label after the first cleaning, which shows that later changes are
  // caught too. The bytes encode U+2708, inside the removed range.
  label->text = "me@x\xE2\x9C\x88.com";
  Step();
  EXPECT_EQ(label->text, "me@x.com");
}

TEST_F(TouchEventListenerTest, ATextFieldsValueIsCleanedAsItIsTyped) {
  engine::InputField* field = engine::InputField::Build("Mail", Root(), {0, 0}, {800, 120}, "", 40,
                                                        engine::Color::Black(), engine::Color::Black());
  field->gameObject()->AddComponent<InputFieldNoEmoji>();
  std::vector<std::string> seen;
  // Reads the field instead of the argument, to record what a listener would find there at the
  // moment it is told.
  field->AddValueChangedListener([&](const std::string&) { seen.push_back(field->text()); });
  Step();
  // The tap gives the field the focus, so that the injected text goes to it.
  Tap({0, 0});
  WithInput([] { engine::Input::InjectText("me\xF0\x9F\x98\x80@x\xE2\x9C\x88.com"); });
  EXPECT_EQ(field->text(), "me@x.com");
  EXPECT_EQ(field->textComponent->text, "me@x.com");
  // One notification with the cleaned value: the listener must not be called for the raw text
  // first and for the cleaned text after it.
  EXPECT_EQ(seen, (std::vector<std::string>{"me@x.com"}));
}

}  // namespace
