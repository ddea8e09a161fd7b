#pragma once
// Work handed to the main thread from any thread, run by the frame loop.
#include <functional>

namespace engine::MainThreadQueue {

// Marks the calling thread as the main thread (the app calls this first thing).
void MarkMainThread();
bool IsMainThread();

// Queues an action for the next frame. Safe from any thread.
void Post(std::function<void()> action);
// Queues an action that becomes due after `delaySeconds` of game time (<= 0: next frame).
void PostDelayed(std::function<void()> action, double delaySeconds);

// Runs, in queuing order, every immediate action queued so far, then every delayed action whose
// due time has come. `gameTime` is the game clock in seconds. Called once per frame.
void Pump(double gameTime);

// Drops every queued action (tests).
void Clear();

}  // namespace engine::MainThreadQueue
