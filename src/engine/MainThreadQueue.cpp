/*
 * Holds two lists of actions, each behind its own mutex, which threads fill through Post and
 * PostDelayed and Pump empties on the thread that calls it. Pump also records the game time, the
 * base for later delays.
 */
#include "engine/MainThreadQueue.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::MainThreadQueue {
namespace {

struct Delayed {
  std::function<void()> action;
  double dueTime;  // game time
};

std::thread::id g_mainThread = std::this_thread::get_id();
std::mutex g_immediateMutex;
std::vector<std::function<void()>> g_immediate;
std::mutex g_delayedMutex;
std::vector<Delayed> g_delayed;
// Atomic because PostDelayed may read it on one thread while Pump writes it on another.
std::atomic<double> g_lastGameTime{0.0};

}  // namespace

void MarkMainThread() { g_mainThread = std::this_thread::get_id(); }
bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(g_immediateMutex);
  g_immediate.push_back(std::move(action));
}

void PostDelayed(std::function<void()> action, double delaySeconds) {
  if (!action) return;
  if (delaySeconds <= 0) return Post(std::move(action));
  std::lock_guard lock(g_delayedMutex);
  // Due time counts from the game time of the latest frame (the clock lives on the main thread).
  g_delayed.push_back({std::move(action), g_lastGameTime.load() + delaySeconds});
}

void Pump(double gameTime) {
  g_lastGameTime = gameTime;
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(g_immediateMutex);
    // Taking the whole list lets the actions run without the lock held: one may call Post without
    // deadlock, and what it posts waits for the next Pump.
    ready.swap(g_immediate);
  }
  for (auto& action : ready) action();

  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(g_delayedMutex);
    // Actions due in the same frame run in the order they were queued, not by due time: one due at
    // 2.0 queued before one due at 1.0 runs first at 3.0.
    for (auto it = g_delayed.begin(); it != g_delayed.end();) {
      if (it->dueTime <= gameTime) {
        due.push_back(std::move(it->action));
        it = g_delayed.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& action : due) action();
}

void Clear() {
  {
    std::lock_guard lock(g_immediateMutex);
    g_immediate.clear();
  }
  std::lock_guard lock(g_delayedMutex);
  g_delayed.clear();
}

}  // namespace engine::MainThreadQueue
