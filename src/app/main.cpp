// Zada Quillmere: command line, window, scenes, then the frame loop.
#include <cstdio>
#include <cstdlib>

#include "app/BoardCommands.h"
#include "app/CommandLine.h"
#include "app/GameCommands.h"
#include "app/HomeCommands.h"
#include "app/PanelCommands.h"
#include "app/RewardCommands.h"
#include "app/WordCommands.h"
#include "app/Scenes.h"
#include "app/GameServices.h"
#include "app/CompleteCommands.h"
#include "engine/App.h"
#include "engine/Automation.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "widgets/FrameRateShow.h"

int main(int argc, char** argv) {
  std::string error;
  auto cl = ParseCommandLine(argc, argv, error);
  if (!cl) {
    std::fprintf(stderr, "zada-quillmere: %s\n%s", error.c_str(), UsageText());
    // Exit status 2 stands for a bad command line or script, 1 for a missing display or window.
    return 2;
  }
  if (cl->help) {
    std::printf("%s", UsageText());
    return 0;
  }
  if (cl->headless) {
    // Headless runs need neither a display nor a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument 0 leaves a driver already set in the environment in place.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  } else {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Empty variables count as unset. A chosen SDL video driver is enough to go on, since it may
    // need neither display variable.
    if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
      std::fprintf(stderr, "zada-quillmere: no display found; run headless instead: zada-quillmere --headless --seconds 5 --screenshot shot.png\n");
      return 1;
    }
  }
  engine::Paths::SetAppFolder("Quillmere", "ZadaQuillmere");
  engine::Http::SetUserAgent("ZadaQuillmere/" ZQ_APP_VERSION);
  // The data folder has to be settled before the next line, which puts the log file in it.
  if (!cl->dataDir.empty()) engine::Paths::SetDataDir(cl->dataDir);
  engine::Log::Configure((engine::Paths::DataDir() / "game.log").string(), false);
  // Seeded before the services and scenes are made, so that their random draws can repeat too.
  if (cl->seed) engine::Random::Seed(*cl->seed);

  engine::App::Options options;
  options.headless = cl->headless;
  options.title = "Zada Quillmere";
  // Headless frames are drawn at the full reference size unless a size is asked for.
  bool sized = false;
  for (int i = 1; i < argc; ++i) sized |= std::string(argv[i]) == "--window";
  // A headless run without the flag gets 1080 x 1920; in the other cases the parsed size is used.
  options.width = cl->headless && !sized ? 1080 : cl->windowWidth;
  options.height = cl->headless && !sized ? 1920 : cl->windowHeight;
  options.quitAfterSeconds = cl->seconds;
  options.quitAfterFrames = cl->frames;
  options.screenshotOnExit = cl->screenshot;
  if (!engine::App::Init(options, error)) {
    std::fprintf(stderr, "zada-quillmere: cannot open the game window (%s); run headless instead: zada-quillmere --headless --seconds 5 --screenshot shot.png\n", error.c_str());
    return 1;
  }
  int status = 0;
  {
    // The block ends the services' life before the preferences are closed and the engine shut
    // down, so their destructors still find both working.
    GameServices services;
    RegisterScenes(&services.Themes());
    RegisterGameCommands();
    RegisterHomeCommands();
    RegisterBoardCommands();
    RegisterRewardCommands();
    RegisterWordCommands();
    RegisterPanelCommands();
    if (cl->showFrameRate) FrameRateShow::Build(engine::World::PersistentRoot());
    RegisterCompleteCommands();
    // Loaded after all the commands are registered. On failure the frame loop is skipped, but
    // control still passes through the closing steps below and returns 2.
    if (!cl->script.empty() && !engine::Automation::LoadScript(cl->script, error, cl->scriptVariables)) {
      std::fprintf(stderr, "zada-quillmere: %s\n", error.c_str());
      status = 2;
    } else {
      // The name must match the one given in RegisterScenes.
      engine::SceneManager::LoadSceneAsync("Loading");
      status = engine::App::Run();
    }
  }
  engine::Preferences::Close();
  engine::App::Shutdown();
  return status;
}
