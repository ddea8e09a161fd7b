/*
 * Points the game's data at a temporary folder named after the benchmark and the process id, then
 * starts the engine, so processes running at once do not share a folder. The folder is removed at
 * normal exit.
 */
#pragma once
// Starts the engine headless (at the reference size unless told) with a fresh data folder, for benchmarks.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/App.h"
#include "engine/Paths.h"

namespace bench {

inline bool StartHeadlessEngine(const char* name, int width = 1080, int height = 1920, bool headless = true) {
  if (headless) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto data = std::filesystem::temp_directory_path() / (std::string("zq_") + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  engine::Paths::SetDataDir(data);
  // Static because atexit takes a plain function pointer, so the lambda cannot capture the path.
  static std::filesystem::path folder = data;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  engine::App::Options options;
  options.headless = headless;
  options.width = width;
  options.height = height;
  std::string error;
  if (engine::App::Init(options, error)) return true;
  std::fprintf(stderr, "%s: cannot start the engine: %s\n", name, error.c_str());
  return false;
}

}  // namespace bench
