/*
 * Registers script commands for the piggy bank and the lucky wheel: taps on their buttons, direct
 * changes to the stored coins and spins, and checks on the outcome. Taps share one helper that
 * queues a press and release on the first call and afterwards only waits for the queue to empty.
 * Wheel commands fetch the open panel afresh on each call instead of keeping a pointer, because
 * the panel may close between calls.
 */
#include "app/RewardCommands.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandArgs.h"
#include "engine/Automation.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "puzzle/GameScene.h"
#include "rewards/PiggyBank.h"
#include "rewards/TurnTablePanel.h"
#include "rewards/TurntableNeedle.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "storage/PlayerDataModule.h"
#include "storage/RewardPayments.h"

using namespace engine;
using engine::Automation::CommandResult;
using engine::Automation::PointerAction;

namespace {

// Null when there is no UI manager, when the wheel is not open, or when the panel under that path
// is of another type.
TurnTablePanel* Wheel() {
  if (!UIManager::CheckInstance()) return nullptr;
  return dynamic_cast<TurnTablePanel*>(UIManager::Instance().GetUI(UIPath::TurnTablePanel));
}

// These spellings are what scripts write after "wait-wheel" and "expect wheel", so changing one
// changes the script language. The "?" covers a value outside the enum.
const char* StateName(PlateState s) {
  switch (s) {
    case PlateState::None: return "None";
    case PlateState::Rotate: return "Rotate";
    case PlateState::End: return "End";
  }
  return "?";
}

// Done once the queued tap has been handled.
CommandResult TapHandled() { return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending(); }

// A missing or unreadable number fails with its own message instead of being compared as if it
// were zero.
CommandResult ExpectInt(const std::string& what, int actual, const std::vector<std::string>& args) {
  if (args.empty() || !ToInt(args[0])) return CommandResult::Fail("needs a number");
  return actual == *ToInt(args[0]) ? CommandResult::Ok()
                                   : CommandResult::Fail(what + " is " + std::to_string(actual) + ", not " + args[0]);
}

}  // namespace

// Repeat calls look only at the pointer queue and ignore `o`, so callers may pass null once the
// tap has removed the object. On the first call a null or inactive object fails before anything is
// queued.
CommandResult TapObject(GameObject* o, const std::string& what, bool first) {
  if (!first) return TapHandled();
  if (!o || !o->activeInHierarchy()) return CommandResult::Fail(what + " is not on the screen");
  const Vector2 at = o->LocalToWorld().Apply(o->LocalRect().Center());
  Automation::QueuePointer(PointerAction::Press, at);
  Automation::QueuePointer(PointerAction::Release, at);
  return TapHandled();
}

void RegisterRewardCommands() {
  Automation::RegisterCommand("tap-piggy-bank", [](auto&, auto&, bool first) {
    // There is no scene instance outside the play screen. The null is passed on, and TapObject
    // turns it into the "not on the screen" failure.
    GameScene* play = GameScene::Instance;
    return TapObject(play && play->m_PiggyBank ? play->m_PiggyBank->gameObject() : nullptr, "the piggy bank", first);
  });
  Automation::RegisterCommand("tap-lucky-plate", [](auto&, auto&, bool first) {
    GameScene* play = GameScene::Instance;
    // The tap aims at a child of the button, so it lands on the centre of that child's rectangle
    // rather than the parent's.
    GameObject* button = play && play->m_LuckyPlateBtn ? play->m_LuckyPlateBtn->FindChild("Face/Back") : nullptr;
    return TapObject(button, "the lucky-wheel button", first);
  });
  // wheel spin|collect|multiply|spin-again|close: taps that button of the open wheel.
  Automation::RegisterCommand("wheel", [](auto& args, auto&, bool first) {
    if (!first) return TapHandled();  // the tap may have closed the wheel
    // The second names are looked up under the wheel's content exactly as spelled here, so they
    // must match the objects in the panel.
    static const std::vector<std::pair<std::string, std::string>> buttons = {
        {"spin", "RotateButton"}, {"collect", "ColletTextButton"}, {"multiply", "WatchAdButton"},
        {"spin-again", "SpinAgainButton"}, {"close", "CloseButton"}};
    TurnTablePanel* wheel = Wheel();
    if (!wheel) return CommandResult::Fail("the wheel is not open");
    const std::string what = args.empty() ? "" : args[0];
    for (const auto& [name, object] : buttons)
      if (name == what) return TapObject(wheel->m_Content->FindChild(object), "the wheel's " + what + " button", first);
    return CommandResult::Fail("wheel needs spin, collect, multiply, spin-again or close");
  });
  // The next spin lands on cell N (0 to 7) instead of a random one.
  Automation::RegisterCommand("wheel-next", [](auto& args, auto&, bool) {
    TurnTablePanel* wheel = Wheel();
    auto n = args.empty() ? std::nullopt : ToInt(args[0]);
    if (!wheel) return CommandResult::Fail("the wheel is not open");
    if (!n || *n < 0 || *n > 7) return CommandResult::Fail("wheel-next needs a cell 0 to 7");
    // The choice is stored on the open panel itself, so the wheel must be opened before this
    // command and the spin started after it.
    wheel->NextCellForTest = *n;
    return CommandResult::Ok();
  });
  // Waits (at most 10 s) for the wheel to reach a state.
  Automation::RegisterCommand("wait-wheel", [](auto& args, auto&, bool first) {
    static double deadline = 0;
    // Set once per run. Without the `first` test each call would move the deadline on and the wait
    // could never time out.
    if (first) deadline = Time::unscaledTime() + 10;
    // Without an argument the command waits for the spin to finish.
    const std::string want = args.empty() ? "End" : args[0];
    TurnTablePanel* wheel = Wheel();
    if (wheel && want == StateName(wheel->CurPlateState)) return CommandResult::Ok();
    // "closed" is not a wheel state but the absence of the panel. While the wheel is open the word
    // matches no state name, so the wait goes on.
    if (!wheel && want == "closed") return CommandResult::Ok();
    return Time::unscaledTime() > deadline ? CommandResult::Fail("the wheel never reached " + want)
                                           : CommandResult::Pending();
  });
  Automation::RegisterCommand("set-piggy-bank", [](auto& args, auto&, bool) {
    auto n = args.empty() ? std::nullopt : ToInt(args[0]);
    if (!n || *n < 0) return CommandResult::Fail("set-piggy-bank needs a number");
    // The stored number changes first and the widget is refreshed after it. Outside the play
    // screen there is no widget, and only the stored number changes.
    PlayerDataModule::Instance().SetPiggyBankCoins(*n);
    if (GameScene::Instance && GameScene::Instance->m_PiggyBank) {
      GameScene::Instance->m_PiggyBank->UpdateCoinsNum(-1);
      GameScene::Instance->m_PiggyBank->UpdateActive();
    }
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("set-spins", [](auto& args, auto&, bool) {
    auto n = args.empty() ? std::nullopt : ToInt(args[0]);
    if (!n || *n < 0) return CommandResult::Fail("set-spins needs a number");
    // Spins are lowered by using them up and raised by adding the difference. From 5 to 2 the loop
    // uses three and then adds 0; from 1 to 4 the loop is skipped and 3 are added. After the loop
    // the difference is never negative.
    PlayerDataModule& data = PlayerDataModule::Instance();
    while (data.LuckyPlateNum() > *n) data.UseLuckyPlate();
    data.AddLuckyPlateNum(*n - data.LuckyPlateNum(), true);
    return CommandResult::Ok();
  });

  Automation::RegisterCommand("expect piggy-bank", [](auto& args, auto&, bool) {
    return ExpectInt("the piggy bank", PlayerDataModule::Instance().PiggyBankCoins(), args);
  });
  Automation::RegisterCommand("expect spins", [](auto& args, auto&, bool) {
    return ExpectInt("spins held", PlayerDataModule::Instance().LuckyPlateNum(), args);
  });
  Automation::RegisterCommand("expect wheel", [](auto& args, auto&, bool) {
    TurnTablePanel* wheel = Wheel();
    if (!wheel) return CommandResult::Fail("the wheel is not open");
    const std::string now = StateName(wheel->CurPlateState);
    if (args.empty()) return CommandResult::Fail("expect wheel needs a state");
    return now == args[0] ? CommandResult::Ok() : CommandResult::Fail("the wheel is " + now + ", not " + args[0]);
  });
  // The cell under the pointer is the one the spin won, well inside its edges.
  Automation::RegisterCommand("expect wheel-landed", [](auto&, auto&, bool) {
    TurnTablePanel* wheel = Wheel();
    if (!wheel || !wheel->RotateObj) return CommandResult::Fail("the wheel is not open");
    // Works out the cell from the angle the disc really has and compares it with the recorded win.
    // Run it once the wheel has reached End, as a turning disc passes other cells.
    const float r = wheel->RotateObj->rect().localRotationZ;
    const int under = TurnTablePanel::CellUnderPointer(r);
    if (under != wheel->SelectIndex)
      return CommandResult::Fail("cell " + std::to_string(under) + " is under the pointer, the spin won " +
                                 std::to_string(wheel->SelectIndex));
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("expect wheel-ticks", [](auto& args, auto&, bool) {
    TurnTablePanel* wheel = Wheel();
    if (!wheel || !wheel->PlateNeedle) return CommandResult::Fail("the wheel is not open");
    if (args.empty() || !ToInt(args[0])) return CommandResult::Fail("needs a number");
    // The number is a minimum: with 12 ticks counted, "expect wheel-ticks 10" passes and 13 fails.
    const int ticks = wheel->PlateNeedle->Ticks;
    return ticks >= *ToInt(args[0]) ? CommandResult::Ok()
                                    : CommandResult::Fail("the pointer ticked " + std::to_string(ticks) + " times");
  });
  Automation::RegisterCommand("expect wheel-owed", [](auto& args, auto&, bool) {
    // Read from the reward payments rather than from the panel, so this also works with the wheel
    // closed. Only the word "none" expects nothing owed; no argument, or another word, expects a
    // reward.
    const bool owed = RewardPayments::PendingLuckyPlateReward().has_value();
    const bool want = args.empty() || args[0] != "none";
    return owed == want ? CommandResult::Ok()
                        : CommandResult::Fail(owed ? "a wheel reward is owed" : "no wheel reward is owed");
  });
}
