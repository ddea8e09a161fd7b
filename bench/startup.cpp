// Start-up cost, each sample in a fresh child process so nothing is warm:
//  - from App::Init to the first drawn loading frame (goal < 150 ms);
//  - peak resident memory once the home screen is up (goal < 60 MB).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Scenes.h"
#include "app/GameServices.h"
#include "engine/App.h"
#include "engine/Paths.h"
#include "engine/Scene.h"

namespace {

// Measures start-up by booting the game in a forked child and passing the figures back through a
// pipe. InChild forks, Boot fills a Sample in the child, and the parent reads its bytes and waits
// for the child to end. A figure still at -1 means that the boot did not get that far, and the
// benchmarks report it as an error. main sets the SDL drivers before anything forks, so each child
// inherits them.
struct Sample {
  double firstFrameMs = -1;
  double peakMb = -1;
};

// Runs in the child: boots the game on an empty data folder.
Sample Boot(bool untilHome) {
  Sample sample;
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/zq_bench_startup_XXXXXX";
  if (!mkdtemp(pattern)) return sample;
  engine::Paths::SetDataDir(pattern);
  auto start = std::chrono::steady_clock::now();
  engine::App::Options options;
  options.headless = true;
  options.width = 1080;
  options.height = 1920;
  std::string error;
  if (!engine::App::Init(options, error)) return sample;
  GameServices services;
  RegisterScenes(&services.Themes());
  engine::SceneManager::LoadSceneAsync("Loading");
  engine::App::Step();
  sample.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (untilHome) {
    // Allows up to 300 steps to reach Home, then 60 more so that work done just after the scene
    // opens is included in the peak.
    for (int i = 0; i < 60 * 5 && engine::SceneManager::ActiveSceneName() != "Home"; ++i) engine::App::Step();
    for (int i = 0; i < 60; ++i) engine::App::Step();
    if (engine::SceneManager::ActiveSceneName() != "Home") return sample;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is the highest value over the child's whole life, loading included, not the use at this
    // moment: 49152 becomes 48 MB.
    sample.peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  }
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  return sample;
}

Sample InChild(bool untilHome) {
  int fds[2];
  Sample sample;
  if (pipe(fds) != 0) return sample;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Sample s = Boot(untilHome);
    // Raw bytes are enough because both ends are the same program with the same struct layout.
    ssize_t written = write(fds[1], &s, sizeof s);
    // _exit skips the exit handlers and stdio flush inherited from the parent, which could
    // otherwise print its buffered output a second time.
    _exit(written == static_cast<ssize_t>(sizeof s) ? 0 : 1);
  }
  // The parent must drop its own write end: if the child dies without writing, read then sees end
  // of file instead of blocking forever.
  close(fds[1]);
  if (pid > 0) {
    if (read(fds[0], &sample, sizeof sample) != static_cast<ssize_t>(sizeof sample)) sample = {};
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(fds[0]);
  return sample;
}

void BM_FirstLoadingFrame(benchmark::State& state) {
  for (auto _ : state) {
    Sample s = InChild(false);
    if (s.firstFrameMs < 0) {
      state.SkipWithError("start-up failed");
      return;
    }
    // Manual time is in seconds, so 120 ms is passed as 0.12. The cost of the fork and the pipe is
    // left out.
    state.SetIterationTime(s.firstFrameMs / 1000.0);
  }
}
BENCHMARK(BM_FirstLoadingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_PeakMemoryOnHome(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    Sample s = InChild(true);
    if (s.peakMb < 0) {
      state.SkipWithError("did not reach Home");
      return;
    }
    peak = std::max(peak, s.peakMb);
  }
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_PeakMemoryOnHome)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a value already set in the environment, so another driver can be chosen from
  // outside.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
