#pragma once
// The frame loop: events, scene loads, main-thread work, components, routines, drawing.
#include <functional>
#include <optional>
#include <string>

#include "engine/Render.h"

namespace engine::App {

struct Options {
  bool headless = false;
  int width = 540, height = 960;
  double quitAfterSeconds = -1;  // game time
  long quitAfterFrames = -1;
  std::string screenshotOnExit;
  int targetFrameRate = 60;
  std::string title;  // the window's title
};

bool Init(const Options& options, std::string& error);
// Runs frames until something asks to quit; returns the exit status.
int Run();
// One frame (tests and benchmarks drive the loop themselves).
void Step();
void Shutdown();

void Quit(int exitCode = 0);
bool QuitRequested();
int ExitCode();

void SetTargetFrameRate(int fps);
int TargetFrameRate();

// Drawn after the world, above everything (full-screen ads, the debug overlay).
void AddOverlayHook(std::function<void()> hook);
// Runs right before the frame's input is processed (automation feeds input here).
void AddInputHook(std::function<void()> hook);
// Called once the frame is drawn (screenshots).
void AddEndOfFrameHook(std::function<void()> hook);

// The game is paused by the system (window hidden / app sent to background).
bool IsPaused();

}  // namespace engine::App
