#pragma once
// The whole game started headless, past the loading bar, on the home screen (benchmarks of
// real screens). The services live for the rest of the run.
#include "BenchEngine.h"
#include "engine/Settings.h"
#include "app/GameServices.h"
#include "app/Scenes.h"
#include "engine/App.h"
#include "engine/Scene.h"

namespace bench {

// `step` runs one frame (a windowed run paces its frames to the real clock).
inline bool BootToHome(const char* name, int width = 1080, int height = 1920, bool headless = true,
                       void (*step)() = &engine::App::Step) {
  if (!StartHeadlessEngine(name, width, height, headless)) return false;
  // A device on the cash allow-list, so the home screen shows every button (the cash one too).
  const nlohmann::json allowList = engine::Settings::Get("cash_allow_list");
  if (allowList.is_array() && !allowList.empty()) engine::Settings::Override("advertising_id", allowList[0]);
  static GameServices* services = new GameServices;
  RegisterScenes(&services->Themes());
  engine::SceneManager::LoadSceneAsync("Loading");
  // Past the two-second bar and the scene change's tail, then let the home screen settle.
  for (int i = 0; i < 60 * 5 && engine::SceneManager::ActiveSceneName() != "Home"; ++i) step();
  for (int i = 0; i < 120; ++i) step();
  return engine::SceneManager::ActiveSceneName() == "Home";
}

}  // namespace bench
