/*
 * Runs small automation scripts against a tiny scene and checks their exit codes, their error
 * texts and what they did to the scene. Each test loads a script through Run, which steps frames
 * until a quit is requested and hands back the exit code. A script that goes wrong while running
 * ends with code 1 and a message on stderr, whereas a script that cannot be accepted is refused by
 * LoadScript, before any frame. Tests that need the message capture stderr around the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/App.h"
#include "engine/Automation.h"
#include "engine/Time.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using namespace engine::UiBuild;
namespace Automation = engine::Automation;

namespace {

class AutomationTest : public zqtest::EngineFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the nodes below are hung under Root().
    EngineFixture::SetUp();
    // A label, a banner and a button that rewrites the label and hides the banner.
    label = AddText(Node("Label", Root(), {0, 400}, {600, 100}), "waiting", 48, engine::Color::White());
    banner = Node("Banner", Root(), {0, 700}, {600, 100});
    engine::Button* ok = MakeButton("OkBtn", Root(), "OK", {0, -300}, {300, 120}, engine::Color::White(),
                                    engine::Color::Black());
    // The text and the banner's state are the visible proof of a press: tests read "done" or
    // "waiting" to tell whether the button was reached.
    ok->AddListener([this] {
      label->text = "done";
      banner->SetActive(false);
    });
  }

  // Runs a script of tests/data/automation/scripts until the game asks to quit (or a frame
  // limit), returns the exit code.
  int Run(const std::string& name, const Automation::Variables& variables = {}) {
    // LoadScript fills this when it refuses a script, and the text is then shown with the failed
    // check.
    std::string error;
    EXPECT_TRUE(Automation::LoadScript(ScriptFile(name), error, variables)) << error;
    // The limit of 600 frames turns a script that never quits into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 600 && !engine::App::QuitRequested(); ++i) Step();
    EXPECT_TRUE(engine::App::QuitRequested()) << "script did not finish";
    return engine::App::ExitCode();
  }
  static std::string ScriptFile(const std::string& name) { return ZQ_TEST_DATA_DIR "/automation/scripts/" + name; }

  engine::Text* label = nullptr;
  GameObject* banner = nullptr;
};

TEST_F(AutomationTest, BuiltInCommandsDriveASmallScene) {
  EXPECT_EQ(Run("small_scene.zqs"), 0);
  EXPECT_FALSE(banner->activeSelf());
}

TEST_F(AutomationTest, TapAtScriptCoordinatesHitsTheButton) {
  // The button is at world (0, -300): script space has its origin top-left, y down.
  EXPECT_EQ(Automation::ScriptToWorld(540, 1260), (engine::Vector2{0, -300}));
  EXPECT_EQ(Automation::WorldToScript({0, -300}), (engine::Vector2{540, 1260}));
  EXPECT_EQ(Run("tap_at_coordinates.zqs"), 0);
}

TEST_F(AutomationTest, WaitCountsGameFrames) {
  // Frames are compared as a difference, so any that ran before the script do not count.
  long before = engine::Time::frameCount();
  EXPECT_EQ(Run("wait_and_frames.zqs"), 0);
  // The script starts on the first frame; 30 frames of waiting and 10 more.
  EXPECT_EQ(engine::Time::frameCount() - before, 41);
}

// One script that must fail. The name becomes the end of the test's name, so it may hold only
// letters, digits and underscores; the script path is relative to the scripts folder.
struct FailingCase {
  const char* name;
  const char* script;
};

// Takes the scene and Run from AutomationTest and adds the parameter.
class FailingScriptTest : public AutomationTest, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(FailingScriptTest, ExitsWithOne) {
  // Capturing has to start before the script runs, and the text is fetched right after it.
  testing::internal::CaptureStderr();
  int code = Run(GetParam().script);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  // Code 1 alone is not enough, since bad arguments end with it too; the message shows that an
  // expectation was the cause.
  EXPECT_NE(err.find("expectation failed"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Expectations, FailingScriptTest,
    ::testing::Values(FailingCase{"wrongText", "failing/wrong_text.zqs"},
                      FailingCase{"wrongScene", "failing/wrong_scene.zqs"},
                      FailingCase{"missingObject", "failing/missing_object.zqs"},
                      FailingCase{"activeExpectedInactive", "failing/active_expected_inactive.zqs"},
                      FailingCase{"inactiveExpectedActive", "failing/inactive_expected_active.zqs"},
                      FailingCase{"noQuit", "failing/no_quit.zqs"},
                      FailingCase{"laterLineStillChecked", "failing/later_line_still_checked.zqs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutomationTest, KeyEscapeReachesTheGame) {
  // Run watches only App::QuitRequested, so a quit from a game component ends the run just as one
  // from the script does.
  class QuitsOnEscape : public engine::Component {
   public:
    void Update() override {
      if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::App::Quit(0);
    }
  };
  Make("Quitter")->AddComponent<QuitsOnEscape>();
  EXPECT_EQ(Run("key_escape.zqs"), 0);
}

TEST_F(AutomationTest, GameCommandsExtendTheLanguage) {
  int calls = 0;
  // A command name may have two words. The handler gets what follows the name twice: split into
  // args, here "ZADA" and "2", and uncut as rest.
  Automation::RegisterCommand("expect found", [&](const std::vector<std::string>& args, const std::string& rest, bool) {
    ++calls;
    EXPECT_EQ(rest, "ZADA 2");
    return args.size() == 2 && args[0] == "ZADA" ? Automation::CommandResult::Ok()
                                                 : Automation::CommandResult::Fail("bad args");
  });
  EXPECT_EQ(Run("game_command.zqs"), 0);
  // A command that returned Ok is finished and must not be called again on a later frame.
  EXPECT_EQ(calls, 1);
}

TEST_F(AutomationTest, BadArgumentsFailTheLine) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("bad_arguments.zqs"), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("needs X Y"), std::string::npos);
}

TEST_F(AutomationTest, IncludedStepsRunInPlaceWithTheScriptsVariables) {
  EXPECT_EQ(Run("press_ok.zqs"), 0);
  EXPECT_EQ(label->text, "done");
}

TEST_F(AutomationTest, AGivenVariableWinsOverTheScriptsOwn) {
  testing::internal::CaptureStderr();
  // The script's own value would press the button, as the test before shows. The passed value
  // replaces it, so the press fails and the label stays "waiting".
  EXPECT_EQ(Run("press_ok.zqs", {{"BUTTON", "NoSuchButton"}}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  // The failing line is named by the file it came from.
  EXPECT_NE(err.find("steps/press.zqs line 2"), std::string::npos) << err;
  EXPECT_NE(err.find("NoSuchButton"), std::string::npos) << err;
  EXPECT_EQ(label->text, "waiting");
}

// Only a file that includes itself, directly or through others, is refused; using the same steps
// again after they have ended is allowed.
TEST_F(AutomationTest, AFileIncludedTwiceIsNoCycle) { EXPECT_EQ(Run("twice.zqs"), 0); }

TEST_F(AutomationTest, AnotherFingerIsIgnoredWhileOneIsDown) {
  EXPECT_EQ(Run("second_finger.zqs"), 0);
  EXPECT_EQ(label->text, "done");
}

TEST_F(AutomationTest, BadScriptsAreRefusedAtLoad) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Messages name the file and line at fault, and a cycle is spelled out as the whole chain. They
  // are searched as substrings, so text around them does not matter.
  for (const Case c : {Case{"refused/unknown_command.zqs", "unknown_command.zqs line 2: unknown command 'jump'"},
                       Case{"refused/unknown_expectation.zqs", "unknown_expectation.zqs line 1: unknown command 'expect'"},
                       Case{"cycle_a.zqs", "include cycle: cycle_a.zqs -> cycle_b.zqs -> cycle_a.zqs"},
                       Case{"escape.zqs", "leaves the scripts folder"},
                       Case{"missing_include.zqs", "missing_include.zqs line 1: cannot read script"},
                       Case{"no_value.zqs", "no_value.zqs line 2: no value for ${NOTHING}"}}) {
    std::string error;
    EXPECT_FALSE(Automation::LoadScript(ScriptFile(c.script), error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(Automation::LoadScript("/nonexistent/script.zqs", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  // After all these refusals nothing may be left loaded that a later frame could run.
  EXPECT_FALSE(Automation::HasScript());
}

}  // namespace
