/*
 * Checks how the Escape key and the pointer are offered down a stack of handlers, layer by layer,
 * until one takes them. The tests push recording handlers, run frames with injected input, and
 * compare the whole shared log, so both the order and the absence of calls are tested. The log is
 * cleared between the stages of a test. Further tests cover handlers that die or are removed,
 * which finger owns the pointer, and components that join and leave the stack with their object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/InputStack.h"
#include "support/EngineFixture.h"

using engine::InputLayer;
using engine::PointerEvent;
using engine::PointerPhase;
namespace Input = engine::Input;
namespace InputStack = engine::InputStack;

namespace {

// Writes what it is offered into a shared log as "name:down" etc.; takes it or not.
class Recorder : public engine::InputHandler {
 public:
  // The log is borrowed, not owned, and must outlive the recorder. Inside the initialisers the
  // bare names on the right are the parameters, not the members.
  Recorder(std::vector<std::string>* log, std::string name, bool takes) : log(log), name(std::move(name)), takes(takes) {}
  bool OnPointer(const PointerEvent& event) override {
    const char* phase = event.phase == PointerPhase::Down ? "down" : event.phase == PointerPhase::Held ? "held" : "up";
    log->push_back(name + ":" + phase);
    // True ends the offering here; false lets the event go on to the handler below.
    return takes;
  }
  bool OnBack() override {
    log->push_back(name + ":back");
    return takes;
  }
  std::vector<std::string>* log;
  std::string name;
  bool takes;
};

class InputStackTest : public zqtest::EngineFixture {
 protected:
  std::vector<std::string> log;
};

TEST_F(InputStackTest, LayersDecideTheOrderAndTheFirstTakerEndsIt) {
  // The panel declines what it is offered, so an event that reaches it also goes on to the scene.
  Recorder scene(&log, "scene", true), panel(&log, "panel", false), ad(&log, "ad", true);
  // Pushed out of order: the layer, not the push, puts the ad on top.
  InputStack::Push(&ad, InputLayer::FullScreen);
  InputStack::Push(&scene, InputLayer::Scene);
  InputStack::Push(&panel, InputLayer::Panel);
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(log, (std::vector<std::string>{"ad:back"}));

  InputStack::Remove(&ad);
  log.clear();
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(log, (std::vector<std::string>{"panel:back", "scene:back"}));

  // Within a layer the newest is on top; pushing again moves a handler up.
  Recorder second(&log, "second", false);
  InputStack::Push(&second, InputLayer::Scene);
  // Lifts scene above second. As scene takes the key, second never sees it; had the repeated push
  // left the order alone, "second:back" would stand between the two entries.
  InputStack::Push(&scene, InputLayer::Scene);
  log.clear();
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(log, (std::vector<std::string>{"panel:back", "scene:back"}));
}

TEST_F(InputStackTest, AHandlerLeavesTheStackWhenItDiesOrIsTakenOffMidway) {
  Recorder bottom(&log, "bottom", true);
  InputStack::Push(&bottom, InputLayer::Scene);
  {
    Recorder gone(&log, "gone", true);
    // Nothing removes this handler by hand before the block destroys it, so its own destruction
    // has to take it off the stack.
    InputStack::Push(&gone, InputLayer::Panel);
    EXPECT_TRUE(InputStack::Contains(&gone));
  }
  // The top one takes the one under it off while handling the key: that one is not offered it.
  class TakesOthersOff : public engine::InputHandler {
   public:
    explicit TakesOthersOff(engine::InputHandler* other) : other(other) {}
    bool OnBack() override {
      InputStack::Remove(other);
      // Declining keeps the offering going, so an empty log shows that the removed handler was
      // skipped and not that the key stopped here.
      return false;
    }
    engine::InputHandler* other;
  } top(&bottom);
  InputStack::Push(&top, InputLayer::FullScreen);
  PressKey(engine::KeyCode::Escape);
  // A "gone:back" here would mean the dead handler was still on the stack, a "bottom:back" that
  // the removed one was still offered the key.
  EXPECT_TRUE(log.empty());
  InputStack::Remove(&top);
}

TEST_F(InputStackTest, APressHeldAndReleasedArrivesInOrderAndAOneFrameTapToo) {
  Recorder board(&log, "board", true);
  InputStack::Push(&board, InputLayer::Scene);
  Press({0, 0});
  MoveTo({10, 0});
  Step(2);  // held without moving
  Release({10, 0});
  // The three held entries are one for the move and two for the still frames; the release adds
  // none.
  EXPECT_EQ(log, (std::vector<std::string>{"board:down", "board:held", "board:held", "board:held", "board:up"}));

  log.clear();
  // Both events are injected before a frame handles them, so the press must not be lost to the
  // release that follows it.
  WithInput([] {
    Input::InjectPointerDown({5, 5});
    Input::InjectPointerUp({5, 5});
  });
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"board:down", "board:up"}));
}

TEST_F(InputStackTest, OneFingerOwnsThePointerUntilItsRelease) {
  Recorder board(&log, "board", true);
  InputStack::Push(&board, InputLayer::Scene);
  WithInput([] { Input::InjectPointerDown({0, 0}, 7); });
  WithInput([] {
    // While finger 7 is down, the press and move of finger 8 must change neither the position nor
    // the button.
    Input::InjectPointerDown({300, 300}, 8);
    Input::InjectPointerMove({400, 400}, 8);
  });
  EXPECT_EQ(Input::mousePosition(), (engine::Vector2{0, 0}));
  WithInput([] { Input::InjectPointerUp({400, 400}, 8); });
  EXPECT_TRUE(Input::GetMouseButton());
  WithInput([] { Input::InjectPointerMove({20, 0}, 7); });
  WithInput([] { Input::InjectPointerUp({20, 0}, 7); });
  // Held comes once for each frame finger 7 stays down: the one where 8 presses and moves, the one
  // where 8 lifts, and the one where 7 itself moves.
  EXPECT_EQ(log, (std::vector<std::string>{"board:down", "board:held", "board:held", "board:held", "board:up"}));
  EXPECT_EQ(Input::mousePosition(), (engine::Vector2{20, 0}));

  // Once it is up, any finger may press.
  log.clear();
  WithInput([] { Input::InjectPointerDown({300, 300}, 8); });
  EXPECT_EQ(log, (std::vector<std::string>{"board:down"}));
}

TEST_F(InputStackTest, AnInputComponentStandsOnTheStackWhileEnabled) {
  // The class adds nothing of its own, so joining and leaving the stack comes from the base
  // component as its object is activated, deactivated and destroyed.
  class Board : public engine::InputComponent {};
  engine::GameObject* object = Make("Board");
  auto* board = object->AddComponent<Board>();
  EXPECT_TRUE(InputStack::Contains(board));
  object->SetActive(false);
  EXPECT_FALSE(InputStack::Contains(board));
  object->SetActive(true);
  EXPECT_TRUE(InputStack::Contains(board));
  engine::GameObject::Destroy(object);
  Step();
  EXPECT_FALSE(InputStack::Contains(board));
}

}  // namespace
