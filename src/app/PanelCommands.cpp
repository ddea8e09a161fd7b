/*
 * Registers script commands that open and close panels, pick themes, feed text fields, set the
 * level and balance, and check the results. Most act on the managers directly and finish in one
 * call. The text-field commands take two calls, so the field can handle the input in between, and
 * the network waits are repeated until their condition holds or a real-time deadline passes. Panel
 * names go through one helper that adds the prefab folder, so opening, closing and checking agree
 * on the path.
 */
#include "app/PanelCommands.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/CommandArgs.h"
#include "core/Decimal.h"
#include "engine/Automation.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "rewards/MakeMoneyPanel.h"
#include "rewards/ThemePanel.h"
#include "rewards/ThemeSwapController.h"
#include "screens/EffectLayerManager.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/net/NetModule.h"
#include "storage/PlayerDataModule.h"
#include "widgets/CircularScrollRect.h"

using namespace engine;
using engine::Automation::CommandResult;

namespace {

// Gives "A,B" for two entries and "(none)" for an empty list, so a failure message never ends in a
// blank.
std::string Joined(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& x : list) out += (out.empty() ? "" : ",") + x;
  return out.empty() ? "(none)" : out;
}

// Compares whole paths, so callers pass the name through PanelPath first; a bare "ThemePanel"
// would not match "Prefabs/ThemePanel".
bool IsOpen(const std::string& path) {
  const auto& open = UIManager::Instance().OpenList();
  return std::find(open.begin(), open.end(), path) != open.end();
}

// Panel names as scripts write them: "ThemePanel" for "Prefabs/ThemePanel".
std::string PanelPath(const std::string& name) { return name.find('/') == std::string::npos ? "Prefabs/" + name : name; }

// Strips only leading spaces. Spaces inside and at the end are part of the text a script types or
// expects.
std::string TrimLeft(const std::string& s) {
  const size_t at = s.find_first_not_of(' ');
  return at == std::string::npos ? "" : s.substr(at);
}

// The rest of the line after the first word.
std::string AfterFirstWord(const std::string& rest) {
  // Drops the one space after the word and keeps any more: "Name  hi" gives " hi", so an expected
  // text may itself begin with a space. A word alone gives the empty text.
  const std::string line = TrimLeft(rest);
  const size_t space = line.find(' ');
  return space == std::string::npos ? "" : line.substr(space + 1);
}

// Input goes in on one frame; the command ends on the next, once the field has handled it.
template <typename Inject>
CommandResult FeedField(bool first, Inject inject) {
  // Focus is checked on the first call only, so input that makes the field give up the keyboard
  // does not fail the command afterwards.
  if (!first) return CommandResult::Ok();
  if (!InputField::FocusedField()) return CommandResult::Fail("no text field has the keyboard (tap-on one first)");
  inject();
  return CommandResult::Pending();
}

// Polls `done` until it holds or 15 seconds of real time have passed. The condition is tested
// before the deadline, so an answer that arrives late in the wait still passes. The static
// deadline exists once per type of `done`, so the two network commands do not share it.
template <typename Done>
CommandResult WaitForNetwork(bool first, Done done, const std::string& failure) {
  static std::chrono::steady_clock::time_point deadline;
  if (first) deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  if (done()) return CommandResult::Ok();
  if (std::chrono::steady_clock::now() > deadline) return CommandResult::Fail(failure);
  // Real time passes between frames, so the worker gets on with the transfer.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return CommandResult::Pending();
}

// Null means either that no such object was found or that it lacks the component; callers report
// both with one message.
template <typename T>
T* Named(const std::string& name) {
  GameObject* o = GameObject::Find(name);
  return o ? o->GetComponent<T>() : nullptr;
}

// Null when the picker is not open, and also when the panel under that path is of another type.
ThemePanel* OpenThemePanel() { return dynamic_cast<ThemePanel*>(UIManager::Instance().GetUI(UIPath::ThemePanel)); }

}  // namespace

// Only the commands that take `first` span several calls: the text input ones and the network
// waits. The others act or compare once, so a script must itself wait for effects that need more
// frames.
void RegisterPanelCommands() {
  // CurrentLevel counts completed levels: "set-level 20" is a player who finished twenty.
  Automation::RegisterCommand("set-level", [](auto& args, auto&, bool) {
    // A missing argument and one that is not a number both leave `n` empty. Zero is allowed and
    // means no level completed.
    auto n = args.empty() ? std::nullopt : ToInt(args[0]);
    if (!n || *n < 0) return CommandResult::Fail("set-level needs a number");
    PlayerDataModule::Instance().SetCurrentLevel(*n);
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("open-panel", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("open-panel needs a panel name");
    UIManager::Instance().ShowUI(PanelPath(args[0]));
    // Success is read from the open list rather than from ShowUI, so a name that opened nothing is
    // reported.
    return IsOpen(PanelPath(args[0])) ? CommandResult::Ok() : CommandResult::Fail("no panel " + args[0]);
  });
  Automation::RegisterCommand("close-panel", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("close-panel needs a panel name");
    // Answers Ok without looking whether the panel was open or has gone; "expect panel-closed"
    // checks that.
    UIManager::Instance().CloseUI(PanelPath(args[0]));
    return CommandResult::Ok();
  });
  // Taps a theme of the open picker, as a finger would (the grid scrolls it into view first).
  Automation::RegisterCommand("pick-theme", [](auto& args, auto&, bool) {
    ThemePanel* panel = OpenThemePanel();
    if (!panel || !panel->Grid) return CommandResult::Fail("the theme picker is not open");
    if (args.empty()) return CommandResult::Fail("pick-theme needs a theme id");
    const auto& list = ThemeSwapController::Instance().GetThemeDataList();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].ThemeId != args[0]) continue;
      // The theme's index in the data list is used as its cell index, so the grid must be filled
      // in the order of that list. With fewer cells than themes, at() throws.
      const CellInfo& info = panel->Grid->CellInfos().at(i);
      GameObject* cell = info.obj;
      auto* item = cell ? cell->GetComponent<ThemeItem>() : nullptr;
      // A cell outside the visible part of the grid may have no object, and then there is nothing
      // to tap.
      if (!item) return CommandResult::Fail(args[0] + " is not in view");
      // The tap is only queued, and Ok comes back before it is handled. The theme has therefore
      // not changed yet when this command ends.
      Automation::QueuePointer(Automation::PointerAction::Press, cell->WorldPosition());
      Automation::QueuePointer(Automation::PointerAction::Release, cell->WorldPosition());
      return CommandResult::Ok();
    }
    return CommandResult::Fail("no theme " + args[0]);
  });
  Automation::RegisterCommand("expect theme", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("expect theme needs an id");
    const std::string now = ThemeSwapController::Instance().CurrentThemeId();
    return now == args[0] ? CommandResult::Ok() : CommandResult::Fail("the theme is " + now + ", not " + args[0]);
  });
  // "expect theme-item bg_3 locked" / "unlocked" / "selected", with the locked text checked by
  // "expect text".
  Automation::RegisterCommand("expect theme-item", [](auto& args, auto&, bool) {
    ThemePanel* panel = OpenThemePanel();
    if (!panel || !panel->Grid) return CommandResult::Fail("the theme picker is not open");
    if (args.size() < 2) return CommandResult::Fail("expect theme-item needs an id and locked|unlocked|selected");
    for (const CellInfo& info : panel->Grid->CellInfos()) {
      auto* item = info.obj ? info.obj->GetComponent<ThemeItem>() : nullptr;
      // Matches by the theme the item holds rather than by position, so only cells that have an
      // object now are considered.
      if (!item || item->m_ThemeData.ThemeId != args[0]) continue;
      const bool selected = item->Selected && item->Selected->activeSelf();
      // Locked is tested first and selected next, so a theme gets one word. The current theme is
      // "selected", and expecting "unlocked" of it fails.
      const std::string now = !item->IsUnlocked() ? "locked" : selected ? "selected" : "unlocked";
      return now == args[1] ? CommandResult::Ok() : CommandResult::Fail(args[0] + " is " + now);
    }
    return CommandResult::Fail(args[0] + " is not in view");
  });
  // Text fields: "type", "compose" and "paste" reach the field that has the keyboard.
  Automation::RegisterCommand("type", [](auto&, const std::string& rest, bool first) {
    // Taken from the whole rest of the line rather than from the split words, so the spaces
    // between words reach the field unchanged.
    const std::string text = TrimLeft(rest);
    return FeedField(first, [text] { Input::InjectText(text); });
  });
  Automation::RegisterCommand("compose", [](auto&, const std::string& rest, bool first) {
    const std::string text = TrimLeft(rest);
    return FeedField(first, [text] { Input::InjectComposition(text); });
  });
  Automation::RegisterCommand("paste", [](auto&, const std::string& rest, bool first) {
    const std::string text = TrimLeft(rest);
    // The clipboard must be filled before the key goes in, because the paste reads it. Both happen
    // only if a field has the keyboard, so a failed command leaves the clipboard alone.
    return FeedField(first, [text] {
      Platform::SetClipboardText(text);
      Input::InjectKeyDown(KeyCode::Paste);
    });
  });
  // An editing key with shift held: "key-shift left" grows the selection.
  Automation::RegisterCommand("key-shift", [](auto& args, auto&, bool first) {
    const KeyCode key = args.empty() ? KeyCode::Unknown : Input::KeyFromName(args[0]);
    if (key == KeyCode::Unknown) return CommandResult::Fail("key-shift needs a key name");
    // The second argument is the held shift.
    return FeedField(first, [key] { Input::InjectKeyDown(key, true); });
  });
  Automation::RegisterCommand("expect field", [](auto& args, const std::string& rest, bool) {
    if (args.empty()) return CommandResult::Fail("expect field needs a field name");
    auto* field = Named<InputField>(args[0]);
    if (!field) return CommandResult::Fail("no text field named " + args[0]);
    // `rest` still begins with the field's name. With nothing after the name, the command expects
    // an empty field.
    const std::string want = AfterFirstWord(rest);
    return field->text() == want ? CommandResult::Ok()
                                 : CommandResult::Fail(args[0] + " holds \"" + field->text() + "\", not \"" + want + "\"");
  });
  Automation::RegisterCommand("expect button", [](auto& args, auto&, bool) {
    if (args.size() < 2) return CommandResult::Fail("expect button needs a name and enabled|disabled");
    auto* button = Named<Button>(args[0]);
    if (!button) return CommandResult::Fail("no button named " + args[0]);
    const std::string now = button->IsInteractable() ? "enabled" : "disabled";
    return now == args[1] ? CommandResult::Ok() : CommandResult::Fail(args[0] + " is " + now);
  });
  // The network runs in real time while scripts run on the game clock: these wait (at most 15 s
  // of real time) for a request to the address containing TEXT to be on its way, or for every
  // request to be answered.
  Automation::RegisterCommand("wait-request", [](auto& args, auto&, bool first) {
    if (args.empty()) return CommandResult::Fail("wait-request needs a part of an address");
    // The lambda may capture by reference because it is used only inside this call. It sees only
    // requests pending at that moment, so the command has to run before the answer arrives.
    return WaitForNetwork(first, [&] {
      for (const std::string& url : Http::PendingUrls())
        if (url.find(args[0]) != std::string::npos) return true;
      return false;
    }, "no request to " + args[0]);
  });
  Automation::RegisterCommand("wait-network", [](auto&, auto&, bool first) {
    // Passes at once when nothing is pending, even if the request has not been sent yet. A script
    // that expects one should use "wait-request" first.
    return WaitForNetwork(first, [] { return Http::PendingUrls().empty(); }, "requests are still on their way");
  });
  // The balance panel as the level-complete panel opens it when a ladder step pays.
  Automation::RegisterCommand("show-earned", [](auto& args, auto&, bool) {
    auto amount = args.empty() ? std::nullopt : Decimal::Parse(args[0]);
    if (!amount || *amount < Decimal(0)) return CommandResult::Fail("show-earned needs an amount");
    // std::any keeps the exact type, so the receiver must take the amount out as a Decimal, not as
    // a double.
    UIManager::Instance().ShowUI(UIPath::MakeMoneyPanel, {std::any(MakeMoneyShowType::AddBalance), std::any(*amount)});
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("set-balance", [](auto& args, auto&, bool) {
    auto value = args.empty() ? std::nullopt : Decimal::Parse(args[0]);
    if (!value || *value < Decimal(0)) return CommandResult::Fail("set-balance needs an amount");
    PlayerDataModule& data = PlayerDataModule::Instance();
    // UpdateBalance takes a change, not a total. With 12.50 held, "set-balance 20" adds 7.50 and
    // "set-balance 5" adds -7.50.
    data.UpdateBalance(*value - data.Balance());
    // Reported as every earned amount is, so the cash server knows it too.
    NetModule::Instance().UploadBalance();
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("expect balance", [](auto& args, auto&, bool) {
    auto want = args.empty() ? std::nullopt : Decimal::Parse(args[0]);
    if (!want) return CommandResult::Fail("expect balance needs an amount");
    // Compares the parsed amounts, not their text.
    const Decimal now = PlayerDataModule::Instance().Balance();
    return now == *want ? CommandResult::Ok() : CommandResult::Fail("the balance is " + now.ToString() + ", not " + args[0]);
  });
  // The toast's text, while it is up.
  Automation::RegisterCommand("expect message", [](auto&, const std::string& rest, bool) {
    MessagePanel* toast = UIManager::Instance().Message();
    const std::string want = TrimLeft(rest);
    // A toast object can exist while hidden, so its active flag decides whether a message is up.
    if (!toast || !toast->gameObject()->activeSelf()) return CommandResult::Fail("no message is shown");
    // One branch is a temporary, so the expression yields a copy, which the const reference keeps
    // alive until the callback ends. A toast without a text object counts as empty.
    const std::string& now = toast->m_MessageText ? toast->m_MessageText->text : std::string();
    return now == want ? CommandResult::Ok() : CommandResult::Fail("the message is \"" + now + "\"");
  });
  Automation::RegisterCommand("expect backdrop", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("expect backdrop needs a path under EffectLayer/");
    // Without an effect layer the path counts as empty, so the comparison fails with a message
    // instead of using a null pointer.
    const std::string now = EffectLayerManager::Instance ? EffectLayerManager::Instance->CurShowEffectPath : "";
    return now == args[0] ? CommandResult::Ok() : CommandResult::Fail("the backdrop is " + now + ", not " + args[0]);
  });
  Automation::RegisterCommand("expect panel-open", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("expect panel-open needs a panel name");
    return IsOpen(PanelPath(args[0])) ? CommandResult::Ok()
                                      : CommandResult::Fail(args[0] + " is not open; open: " + Joined(UIManager::Instance().OpenList()));
  });
  Automation::RegisterCommand("expect panel-closed", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("expect panel-closed needs a panel name");
    // A name that belongs to no panel passes too, since it is not in the open list; spell it as
    // for "open-panel".
    return !IsOpen(PanelPath(args[0])) ? CommandResult::Ok() : CommandResult::Fail(args[0] + " is open");
  });
}
