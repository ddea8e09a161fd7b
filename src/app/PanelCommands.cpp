#include "app/PanelCommands.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Automation.h"
#include "rewards/ThemePanel.h"
#include "rewards/ThemeSwapController.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "storage/PlayerDataModule.h"
#include "widgets/CircularScrollRect.h"

using namespace engine;
using engine::Automation::CommandResult;

namespace {

std::optional<int> ToInt(const std::string& s) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || !end || *end) return std::nullopt;
  return static_cast<int>(v);
}

std::string Joined(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& x : list) out += (out.empty() ? "" : ",") + x;
  return out.empty() ? "(none)" : out;
}

bool IsOpen(const std::string& path) {
  const auto& open = UIManager::Instance().OpenList();
  return std::find(open.begin(), open.end(), path) != open.end();
}

// Panel names as scripts write them: "ThemePanel" for "Prefabs/ThemePanel".
std::string PanelPath(const std::string& name) { return name.find('/') == std::string::npos ? "Prefabs/" + name : name; }

ThemePanel* OpenThemePanel() { return dynamic_cast<ThemePanel*>(UIManager::Instance().GetUI(UIPath::ThemePanel)); }

}  // namespace

void RegisterPanelCommands() {
  // CurrentLevel counts completed levels: "set-level 20" is a player who finished twenty.
  Automation::RegisterCommand("set-level", [](auto& args, auto&, bool) {
    auto n = args.empty() ? std::nullopt : ToInt(args[0]);
    if (!n || *n < 0) return CommandResult::Fail("set-level needs a number");
    PlayerDataModule::Instance().SetCurrentLevel(*n);
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("open-panel", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("open-panel needs a panel name");
    UIManager::Instance().ShowUI(PanelPath(args[0]));
    return IsOpen(PanelPath(args[0])) ? CommandResult::Ok() : CommandResult::Fail("no panel " + args[0]);
  });
  Automation::RegisterCommand("close-panel", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("close-panel needs a panel name");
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
      const CellInfo& info = panel->Grid->CellInfos().at(i);
      GameObject* cell = info.obj;
      auto* item = cell ? cell->GetComponent<ThemeItem>() : nullptr;
      if (!item) return CommandResult::Fail(args[0] + " is not in view");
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
      if (!item || item->m_ThemeData.ThemeId != args[0]) continue;
      const bool selected = item->Selected && item->Selected->activeSelf();
      const std::string now = !item->IsUnlocked() ? "locked" : selected ? "selected" : "unlocked";
      return now == args[1] ? CommandResult::Ok() : CommandResult::Fail(args[0] + " is " + now);
    }
    return CommandResult::Fail(args[0] + " is not in view");
  });
  Automation::RegisterCommand("expect panel-open", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("expect panel-open needs a panel name");
    return IsOpen(PanelPath(args[0])) ? CommandResult::Ok()
                                      : CommandResult::Fail(args[0] + " is not open; open: " + Joined(UIManager::Instance().OpenList()));
  });
  Automation::RegisterCommand("expect panel-closed", [](auto& args, auto&, bool) {
    if (args.empty()) return CommandResult::Fail("expect panel-closed needs a panel name");
    return !IsOpen(PanelPath(args[0])) ? CommandResult::Ok() : CommandResult::Fail(args[0] + " is open");
  });
}
