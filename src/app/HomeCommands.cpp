/*
 * Registers script commands that work the home screen and its panels by queueing pointer presses
 * on named buttons, and checks on what the game then shows or stores. A tapping command searches
 * for its object only on its first call, then stays Pending until the pointer queue is empty, so
 * the object may vanish in between. The rewarded-video command and the scene wait run over many
 * calls and keep their progress in function statics. The checks look once and answer at once.
 */
#include "app/HomeCommands.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Automation.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "screens/UIManager.h"
#include "storage/PlayerDataModule.h"

using namespace engine;
using engine::Automation::CommandResult;
using engine::Automation::PointerAction;

namespace {

// A video is given this long (game seconds) to reach its close button.
constexpr double kVideoTimeout = 30;

// Presses and releases on the centre of `object`, as a finger would.
void QueueTap(GameObject* object) {
  // The centre is taken in the object's own space and then carried to world space, so the tap
  // follows the object wherever its parents put it.
  const Vector2 centre = object->LocalToWorld().Apply(object->LocalRect().Center());
  Automation::QueuePointer(PointerAction::Press, centre);
  Automation::QueuePointer(PointerAction::Release, centre);
}

// The open panel of that path, or none.
UIBase* OpenPanel(const std::string& name) {
  // Asked before Instance(), so a command run while there is no UI manager reads as "not open".
  if (!UIManager::CheckInstance()) return nullptr;
  // "FreeCoinsPanel" is looked up as "Prefabs/FreeCoinsPanel" and, if that finds nothing, under
  // the bare name. A name that already holds a slash is used as it stands.
  const std::string path = name.find('/') == std::string::npos ? "Prefabs/" + name : name;
  UIBase* panel = UIManager::Instance().GetUI(path);
  return panel ? panel : UIManager::Instance().GetUI(name);
}

// Searches depth first in child order, and the first active match wins. An inactive object of that
// name is passed over and the search goes on, so a hidden twin does not hide the visible button. A
// null root finds nothing.
GameObject* Descendant(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name && root->activeInHierarchy()) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (GameObject* found = Descendant(root->GetChild(i), name)) return found;
  return nullptr;
}

// Taps the active object `button` inside `root` (named `where` in messages).
CommandResult TapInside(GameObject* root, const std::string& where, const std::string& button, bool first) {
  // Later calls must not touch `root`: the tap may have closed the panel or left the scene, and
  // callers may then pass null.
  if (first) {
    GameObject* object = Descendant(root, button);
    if (!object) return CommandResult::Fail(where + " has no active " + button);
    QueueTap(object);
  }
  return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
}

// The panel is looked up on the first call only. A tap on a close button removes it, and a second
// look-up would turn that success into "is not open".
CommandResult TapInPanel(const std::string& panelName, const std::string& button, bool first) {
  UIBase* panel = first ? OpenPanel(panelName) : nullptr;
  if (first && !panel) return CommandResult::Fail(panelName + " is not open");
  return TapInside(panel ? panel->gameObject() : nullptr, panelName, button, first);
}

// Script word to object name. Callers compare an iterator from one call with end() from another,
// which holds only because each call returns the same static map.
const std::map<std::string, std::string>& HomeButtons() {
  static const std::map<std::string, std::string> buttons = {
      {"settings", "m_SettingBtn"}, {"shop", "m_ShopBtn"},       {"theme", "m_ThemeBtn"},
      {"play", "m_LevelBtn"},       {"cash", "m_MakeMoneyBtn"},
  };
  return buttons;
}

// The words also serve "expect pref" as its list of valid names, so a new switch needs a branch
// there too.
const std::map<std::string, std::string>& Switches() {
  static const std::map<std::string, std::string> switches = {
      {"music", "m_MusicSwitch"}, {"sound", "m_SoundSwitch"}, {"vibrate", "m_Vibratewitch"}};
  return switches;
}

// The map is sorted by word, so the switches come out as "music|sound|vibrate" however the table
// is written.
std::string Names(const std::map<std::string, std::string>& table) {
  std::string out;
  for (const auto& [word, object] : table) out += (out.empty() ? "" : "|") + word;
  return out;
}

// Watches one rewarded video from the free-coins panel: taps WATCH, waits for the video's close
// button and taps it.
CommandResult WatchVideo(bool first) {
  // The step and the deadline are static because the function returns between frames. They hold
  // one run at a time, and `first` resets them.
  enum class Step { Watch, WaitClose, WaitGone };
  static Step step = Step::Watch;
  static double deadline = 0;
  if (first) {
    step = Step::Watch;
    deadline = Time::unscaledTime() + kVideoTimeout;
  }
  // Each step waits for the previous tap to be handled, so it looks at the screen as that tap left
  // it.
  if (!Automation::PointerQueueEmpty()) return CommandResult::Pending();
  if (Time::unscaledTime() > deadline) return CommandResult::Fail("the video never finished");
  switch (step) {
    case Step::Watch: {
      // Passes true whatever this call's own `first` is, since this is the one call that taps
      // WATCH. Its Pending is not needed, as the queue check above does the waiting; only a
      // failure is handed on.
      auto tapped = TapInPanel("FreeCoinsPanel", "WatchButton", true);
      if (tapped.kind == CommandResult::Kind::Failed) return tapped;
      step = Step::WaitClose;
      return CommandResult::Pending();
    }
    case Step::WaitClose:
      if (GameObject* close = GameObject::Find("AdCloseBtn")) {
        QueueTap(close);
        step = Step::WaitGone;
      } else if (!GameObject::Find("AdRewardedVideo") && Time::unscaledTime() > deadline - kVideoTimeout + 1) {
        // The video gets one second to appear. Started at 100, the deadline is 130, and 130 - 30 +
        // 1 = 101 is the earliest time this failure can come.
        return CommandResult::Fail("no video started (is one loaded? try 'ad wait-ready video')");
      }
      return CommandResult::Pending();
    // Ends only once the video object is gone, so the next command does not tap while it still
    // covers the panel.
    case Step::WaitGone:
      return GameObject::Find("AdRewardedVideo") ? CommandResult::Pending() : CommandResult::Ok();
  }
  return CommandResult::Ok();
}

// Other words give no value, so a caller can tell a typing mistake from "off".
std::optional<bool> OnOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

}  // namespace

void RegisterHomeCommands() {
  Automation::RegisterCommand("home", [](auto& args, auto&, bool first) {
    // A missing word and an unknown one both end at end() and get the list of valid words.
    auto it = args.empty() ? HomeButtons().end() : HomeButtons().find(args[0]);
    if (it == HomeButtons().end()) return CommandResult::Fail("home needs " + Names(HomeButtons()));
    GameObject* ui = GameObject::Find("HomeUI");
    // Only the first call needs the home screen. "home play" may leave it, and the later calls
    // then pass a null `ui` that TapInside does not use.
    if (first && !ui) return CommandResult::Fail("the home screen is not running");
    // The coin counter's shop is its "+" button.
    return TapInside(ui, "the home screen", args[0] == "shop" ? "ShoppingButton" : it->second, first);
  });
  Automation::RegisterCommand("switch", [](auto& args, auto&, bool first) {
    auto it = args.empty() ? Switches().end() : Switches().find(args[0]);
    if (it == Switches().end()) return CommandResult::Fail("switch needs " + Names(Switches()));
    return TapInPanel("SettingPanel", it->second, first);
  });
  Automation::RegisterCommand("daily", [](auto& args, auto&, bool first) {
    if (args.empty() || args[0] != "collect") return CommandResult::Fail("daily needs collect");
    return TapInPanel("DailyRewardPanel", "m_CollectBtn", first);
  });
  Automation::RegisterCommand("free-coins", [](auto& args, auto&, bool first) {
    const std::string what = args.empty() ? "" : args[0];
    if (what == "watch") return WatchVideo(first);
    if (what == "close") return TapInPanel("FreeCoinsPanel", "CloseButton", first);
    return CommandResult::Fail("free-coins needs watch or close");
  });
  Automation::RegisterCommand("tap-close", [](auto& args, auto&, bool first) {
    if (args.empty()) return CommandResult::Fail("tap-close needs a panel name");
    // The settings panel names its close button differently from the other panels closed here.
    if (args[0] == "SettingPanel") return TapInPanel(args[0], "m_CloseBtn", first);
    return TapInPanel(args[0], "CloseButton", first);
  });

  // Waits for a scene to be the active one (at most 20 s of game time).
  Automation::RegisterCommand("wait-scene", [](auto& args, auto&, bool first) {
    static double deadline = 0;
    if (args.empty()) return CommandResult::Fail("wait-scene needs a scene name");
    if (first) deadline = Time::unscaledTime() + 20;
    // Tested before the deadline, so a scene that arrives on the last frame still passes.
    if (SceneManager::ActiveSceneName() == args[0]) return CommandResult::Ok();
    return Time::unscaledTime() > deadline ? CommandResult::Fail("the scene never became " + args[0])
                                           : CommandResult::Pending();
  });
  Automation::RegisterCommand("expect pref", [](auto& args, auto&, bool) {
    const std::optional<bool> want = args.size() < 2 ? std::nullopt : OnOff(args[1]);
    if (!want || !Switches().count(args[0])) return CommandResult::Fail("expect pref needs music|sound|vibrate on|off");
    PlayerDataModule& data = PlayerDataModule::Instance();
    // The last branch can only mean vibrate, as the check above let through no word outside the
    // table.
    const bool now = args[0] == "music" ? data.AudioMusicState()
                   : args[0] == "sound" ? data.AudioEffectState()
                                        : data.VibrateState();
    return now == *want ? CommandResult::Ok()
                        : CommandResult::Fail(args[0] + " is " + (now ? "on" : "off") + ", not " + args[1]);
  });
  Automation::RegisterCommand("expect music", [](auto& args, auto&, bool) {
    const std::string want = args.empty() ? "" : args[0];
    if (want != "playing" && want != "silent") return CommandResult::Fail("expect music needs playing or silent");
    const bool playing = Audio::MusicAudible();
    // Both sides are booleans: for "silent" the right side is false, so the command passes when no
    // music is heard.
    if (playing == (want == "playing")) return CommandResult::Ok();
    return CommandResult::Fail(playing ? "music plays (" + Audio::CurrentMusic() + ")" : "no music is heard");
  });
  Automation::RegisterCommand("expect alpha", [](auto& args, auto&, bool) {
    if (args.size() < 2) return CommandResult::Fail("expect alpha needs a name and a value");
    GameObject* object = GameObject::Find(args[0]);
    auto* group = object ? object->GetComponent<CanvasGroup>() : nullptr;
    if (!group) return CommandResult::Fail(args[0] + " has no canvas group");
    // "<V" and ">V" compare; a plain V must match within 0.01.
    const char relation = args[1][0] == '<' || args[1][0] == '>' ? args[1][0] : '=';
    // Skips the sign before reading the number: "<0.5" is read from "0.5", while a plain "0.5" is
    // read from its start.
    const double want = std::atof(args[1].c_str() + (relation == '=' ? 0 : 1));
    const bool ok = relation == '<' ? group->alpha < want
                  : relation == '>' ? group->alpha > want
                                    : std::abs(group->alpha - want) <= 0.01;
    return ok ? CommandResult::Ok()
              : CommandResult::Fail(args[0] + " alpha is " + std::to_string(group->alpha) + ", not " + args[1]);
  });
}
