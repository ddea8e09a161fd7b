/*
 * Drives the game frame by frame over one shared State. Init sets up the clock, renderer and audio
 * and must succeed before Run or Step; Run repeats Step until the quit flag is set, and Shutdown
 * then takes the subsystems down. Step fixes the order within a frame: time, input, scene load,
 * queued work, game logic, drawing, clean-up. Quit only sets the flag, so the frame that asked for
 * it still runs to its end.
 */
#include "engine/App.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/InputStack.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Preferences.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine::App {
namespace {

struct State {
  Options options;
  bool quit = false;
  int exitCode = 0;
  bool paused = false;
  int targetFps = 60;
  std::vector<std::function<void()>> overlayHooks, inputHooks, endHooks;
  std::chrono::steady_clock::time_point last;
  Color clear = Color::FromHex(0x1d2433);
};

// Built on first use, so hooks and the frame rate can be set before Init. Init overwrites the
// frame rate from its options but leaves the hooks in place.
State& S() {
  static State s;
  return s;
}

// Minimising and going to the background can both report the same pause, so only a real change is
// broadcast. Being paused does not stop the loop; Step goes on running frames.
void SetPaused(bool paused) {
  auto& s = S();
  if (s.paused == paused) return;
  s.paused = paused;
  World::BroadcastApplicationPause(paused);
}

KeyCode EditingKey(const SDL_Keysym& key) {
  // The GUI modifier is the Command key on a Mac, so shortcuts work with either key. Without a
  // modifier the four letters map to Unknown here and reach the game as SDL_TEXTINPUT.
  const bool command = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  switch (key.sym) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PASTE: return KeyCode::Paste;
    case SDLK_COPY: return KeyCode::Copy;
    case SDLK_CUT: return KeyCode::Cut;
    case SDLK_a: return command ? KeyCode::SelectAll : KeyCode::Unknown;
    case SDLK_c: return command ? KeyCode::Copy : KeyCode::Unknown;
    case SDLK_x: return command ? KeyCode::Cut : KeyCode::Unknown;
    case SDLK_v: return command ? KeyCode::Paste : KeyCode::Unknown;
    default: return KeyCode::Unknown;
  }
}

void PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Quit(0);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event marked SDL_TOUCH_MOUSEID. The finger cases
        // below handle touches, so without this test one tap would be injected twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::InjectPointerDown(Render::PixelToWorld({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          Input::InjectPointerMove(Render::PixelToWorld({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::InjectPointerUp(Render::PixelToWorld({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so 0.5 on a 1080 pixel wide
        // output becomes 540 before the change to world coordinates.
        Vector2 px{e.tfinger.x * Render::PixelSize().x, e.tfinger.y * Render::PixelSize().y};
        Vector2 world = Render::PixelToWorld(px);
        const Input::PointerId finger = e.tfinger.fingerId;
        if (e.type == SDL_FINGERDOWN) Input::InjectPointerDown(world, finger);
        else if (e.type == SDL_FINGERUP) Input::InjectPointerUp(world, finger);
        else Input::InjectPointerMove(world, finger);
        break;
      }
      case SDL_KEYDOWN:
        // Escape and Return act once per press, however long the key is held.
        if (!e.key.repeat) {
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::InjectKeyDown(KeyCode::Escape);
          if (e.key.keysym.sym == SDLK_RETURN) Input::InjectKeyDown(KeyCode::Return);
        }
        // Editing keys repeat while held.
        if (KeyCode edit = EditingKey(e.key.keysym); edit != KeyCode::Unknown)
          Input::InjectKeyDown(edit, (e.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
      case SDL_TEXTEDITING:
        Input::InjectComposition(e.edit.text);
        break;
      case SDL_TEXTINPUT:
        Input::InjectText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int w = 0, h = 0;
          // The renderer is asked for its size because the event carries window units, which
          // differ from pixels on high-density displays.
          SDL_GetRendererOutputSize(Render::Sdl(), &w, &h);
          Render::OnResize(w, h);
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          SetPaused(true);
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
          Render::Invalidate();
          SetPaused(false);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          Render::Invalidate();
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool Init(const Options& options, std::string& error) {
  auto& s = S();
#if defined(__GLIBC__)
  // Pictures come and go with scenes, panels and animations. A fixed threshold keeps each one
  // larger than a small label in its own mapping, handed back to the system when freed; glibc's
  // self-raising one would move them into the heap, where the holes they leave stay resident.
  // Steady frames make no picture (a pulse keeps its shapes), so a mapping's page faults are
  // paid only while something new is drawn.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  s.options = options;
  s.targetFps = options.targetFrameRate;
  // A new run: a quit asked for by an earlier run (after Shutdown) must not end this one.
  s.quit = false;
  s.exitCode = 0;
  MainThreadQueue::MarkMainThread();
  Time::UseVirtualClock(options.headless);
  Render::Options ro;
  ro.headless = options.headless;
  ro.width = options.width;
  ro.height = options.height;
  ro.title = options.title;
  if (!Render::Init(ro, error)) return false;
  // The result is not needed: without an audio device the game runs on silently.
  Audio::Init();
  // Taken last, so that the first frame's elapsed time does not include the set-up above.
  s.last = std::chrono::steady_clock::now();
  return true;
}

void Step() {
  auto& s = S();
  auto now = std::chrono::steady_clock::now();
  double real = std::chrono::duration<double>(now - s.last).count();
  s.last = now;
  Time::BeginFrame(real);
  Input::BeginFrame();
  PollEvents();
  // Input hooks follow the system events and precede EventSystem::Process, so what they inject is
  // there for the same frame.
  for (auto& hook : s.inputHooks) hook();
  if (SceneManager::LoadPending()) {
    Render::ReleaseUnderlay();
    Render::SceneChanged();
  }
  SceneManager::ProcessPendingLoad();
  MainThreadQueue::Pump(Time::time());
  Preferences::Pump();
  EventSystem::Process();
  InputStack::Dispatch();
  World::RunUpdate();
  Routines::Tick(Routines::Phase::Update);
  // The tween package is the engine's action manager: it runs after components and routines.
  Tweens().Update(Time::deltaTime(), Time::unscaledDeltaTime());
  World::RunLateUpdate();
  Render::BeginFrame(s.clear);
  UiRenderer::DrawWorld();
  for (auto& hook : s.overlayHooks) hook();
  Render::Present();
  Text::TrimRuns();
  Routines::Tick(Routines::Phase::EndOfFrame);
  for (auto& hook : s.endHooks) hook();
  // Stays behind the updates, the drawing and all hooks, as the last work on the world in a frame.
  World::FlushDestroyed();
  // A negative limit is off. Passing the stored exit code on keeps a status that an earlier Quit
  // has set.
  if (s.options.quitAfterFrames >= 0 && Time::frameCount() >= s.options.quitAfterFrames) Quit(s.exitCode);
  // The small tolerance absorbs rounding in summed frame times; sixty steps of 1/60 may end just
  // below 1 and would otherwise cost an extra frame.
  if (s.options.quitAfterSeconds >= 0 && Time::time() >= s.options.quitAfterSeconds - 1e-9) Quit(s.exitCode);
}

int Run() {
  auto& s = S();
  while (!s.quit) {
    auto frameStart = std::chrono::steady_clock::now();
    Step();
    // At 60 frames per second the budget is about 16.7 ms, so a 10 ms frame sleeps about 6.7 ms. A
    // frame over budget does not sleep, and the lost time is not made up later. A rate of zero or
    // less removes the cap, and a virtual clock runs as fast as it can.
    if (!Time::IsVirtual() && s.targetFps > 0) {
      auto budget = std::chrono::duration<double>(1.0 / s.targetFps);
      auto spent = std::chrono::steady_clock::now() - frameStart;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  // Has to happen before Shutdown, while the renderer still exists.
  if (!s.options.screenshotOnExit.empty()) Render::SaveScreenshot(s.options.screenshotOnExit);
  return s.exitCode;
}

// Scenes go first, while audio and renderer still exist; SDL_Quit comes last because both of those
// are built on SDL.
void Shutdown() {
  SceneManager::Shutdown();
  Audio::Shutdown();
  Render::Shutdown();
  SDL_Quit();
}

void Quit(int exitCode) {
  auto& s = S();
  // The first status stands unless a later call brings a non-zero one: 3 then 0 stays 3, 0 then 3
  // becomes 3, and 3 then 4 becomes 4.
  if (!s.quit) s.exitCode = exitCode;
  else if (exitCode != 0) s.exitCode = exitCode;
  s.quit = true;
}

bool QuitRequested() { return S().quit; }
int ExitCode() { return S().exitCode; }
void SetTargetFrameRate(int fps) { S().targetFps = fps; }
int TargetFrameRate() { return S().targetFps; }
// Hooks run in the order they were added and stay for the life of the process. Step walks these
// vectors while calling them, so a running hook must not add to its own list.
void AddOverlayHook(std::function<void()> hook) { S().overlayHooks.push_back(std::move(hook)); }
void AddInputHook(std::function<void()> hook) { S().inputHooks.push_back(std::move(hook)); }
void AddEndOfFrameHook(std::function<void()> hook) { S().endHooks.push_back(std::move(hook)); }
bool IsPaused() { return S().paused; }

}  // namespace engine::App
