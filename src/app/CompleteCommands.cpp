/*
 * Lets a script drive and check the level-complete panel of the running play screen. The waiting
 * commands are called again and again: they answer Pending until the panel is ready, then Ok, or
 * Fail once the time limit has passed. They keep their progress in static locals, which the first
 * call of each run resets. The expect commands look once and answer at once, comparing what the
 * panel shows with the script's arguments. Each call fetches the panel afresh, so no pointer to it
 * is kept between calls.
 */
#include "app/CompleteCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/RewardCommands.h"
#include "engine/Automation.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "puzzle/GameCompletePanel.h"
#include "puzzle/GameScene.h"

using namespace engine;
using engine::Automation::CommandResult;

namespace {

constexpr double kPanelWaitSeconds = 20;

// Null when no play screen is running and also when the screen has no panel, so callers test one
// pointer for both.
GameCompletePanel* Panel() { return GameScene::Instance ? GameScene::Instance->GameCompletePanel : nullptr; }

// "N/T" as the bar shows it and its slider's value, against the expected numbers.
CommandResult ExpectBar(const std::string& what, const Slider* slider, const Text* text, const std::string& value,
                        const std::string& total) {
  if (!slider || !text) return CommandResult::Fail("the panel has no " + what);
  const std::string expected = value + "/" + total;
  // The slider holds a fraction while the label holds text, so both must agree. For "3" of "10"
  // the label must read "3/10" and the slider must round to 3: 2.9996 passes, but 2.4 rounds to 2
  // and fails.
  const bool filled = std::lround(slider->value()) == std::atoi(value.c_str()) &&
                      std::lround(slider->maxValue) == std::atoi(total.c_str());
  if (text->text == expected && filled) return CommandResult::Ok();
  return CommandResult::Fail(what + " shows " + text->text + " at " + std::to_string(slider->value()) + " of " +
                             std::to_string(slider->maxValue) + ", not " + expected);
}

}  // namespace

void RegisterCompleteCommands() {
  // "complete next|collect": waits until that button takes taps, then taps it.
  Automation::RegisterCommand("complete", [](auto& args, auto&, bool first) {
    // These outlive a single call, because the command spans many. Without the reset on the first
    // call, a second "complete" in a script would start with the old time and with `tapped` still
    // set.
    static double started = 0;
    static bool tapped = false;
    const std::string what = args.empty() ? "" : args[0];
    if (what != "next" && what != "collect") return CommandResult::Fail("complete needs next or collect");
    if (first) {
      started = Time::unscaledTime();
      tapped = false;
    }
    GameCompletePanel* panel = Panel();
    if (!panel) return CommandResult::Fail("the play screen is not running");
    // Once the tap has begun, later calls only carry it on to its end. The button's readiness is
    // not asked again, so it does not matter if the tap itself ends it.
    if (tapped) return TapObject(nullptr, what, false);
    const bool ready = what == "next" ? panel->IsNextReady() : panel->IsCollectReady();
    if (!ready) {
      if (Time::unscaledTime() - started > kPanelWaitSeconds)
        return CommandResult::Fail("the completion panel's " + what + " button never came");
      return CommandResult::Pending();
    }
    tapped = true;
    GameObject* button = what == "next" ? panel->m_NextBtn->gameObject() : panel->m_ThemeCollectBtn->gameObject();
    return TapObject(button, what, true);
  });
  // "wait-complete": until the panel is up (at most 20 s).
  Automation::RegisterCommand("wait-complete", [](auto&, auto&, bool first) {
    static double started = 0;
    if (first) started = Time::unscaledTime();
    // Tested before the time limit, so a panel that comes up just at the end still counts.
    if (Panel() && Panel()->IsShown()) return CommandResult::Ok();
    if (Time::unscaledTime() - started > kPanelWaitSeconds) return CommandResult::Fail("the completion panel never came");
    return CommandResult::Pending();
  });
  Automation::RegisterCommand("expect complete", [](auto& args, auto&, bool) {
    const std::string want = args.empty() ? "" : args[0];
    GameCompletePanel* panel = Panel();
    // Without a panel `shown` is false, so "hidden" passes with no play screen running. The
    // readiness checks below all need a panel, "no-next" included.
    const bool shown = panel && panel->IsShown();
    if (want == "shown" || want == "hidden")
      return shown == (want == "shown") ? CommandResult::Ok()
                                        : CommandResult::Fail(std::string("the completion panel is ") + (shown ? "shown" : "hidden"));
    if (want == "next-ready") return panel && panel->IsNextReady() ? CommandResult::Ok() : CommandResult::Fail("no next button yet");
    if (want == "no-next") return panel && !panel->IsNextReady() ? CommandResult::Ok() : CommandResult::Fail("the next button is up");
    if (want == "collect-ready")
      return panel && panel->IsCollectReady() ? CommandResult::Ok() : CommandResult::Fail("no collect button");
    return CommandResult::Fail("expect complete needs shown, hidden, next-ready, no-next or collect-ready");
  });
  // "expect chapter N": the chapter bar at N of 10.
  Automation::RegisterCommand("expect chapter", [](auto& args, auto&, bool) {
    GameCompletePanel* panel = Panel();
    if (!panel || args.empty()) return CommandResult::Fail("expect chapter needs a number and the play screen");
    // The total comes from the panel's own constant, so the script gives only the level number.
    return ExpectBar("the chapter bar", panel->m_ChapterSlider, panel->m_ChapterProgress, args[0],
                     std::to_string(GameCompletePanel::ChapterLevelNum));
  });
  // "expect theme-bar V T" or "expect theme-bar none".
  Automation::RegisterCommand("expect theme-bar", [](auto& args, auto&, bool) {
    GameCompletePanel* panel = Panel();
    if (!panel || args.empty()) return CommandResult::Fail("expect theme-bar needs V T or none, and the play screen");
    const bool shown = panel->m_ThemeBar && panel->m_ThemeBar->activeInHierarchy();
    // Handled before the check for two arguments, since "none" stands alone. A panel that has no
    // theme bar object counts as not showing one.
    if (args[0] == "none") return shown ? CommandResult::Fail("the theme bar is shown") : CommandResult::Ok();
    if (args.size() < 2) return CommandResult::Fail("expect theme-bar needs V T");
    if (!shown) return CommandResult::Fail("the theme bar is hidden");
    return ExpectBar("the theme bar", panel->m_ThemeSlider, panel->m_ThemeProgress, args[0], args[1]);
  });
}
