#pragma once
// Work off the main thread with bounded parallelism, and work handed back to the main thread.
// A serial queue (limit 1) turns any number of callers into one ordered stream. Named queues are
// shared process-wide; queues made with the constructor or Create*Queue() are private.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/LimitedConcurrencyScheduler.h"
#include "core/TaskHandle.h"

class TaskQueue {
 public:
  static constexpr int DefaultConcurrentCount = 32;
  static constexpr const char* DefaultSerialQueueTag = "Default_Serial_Queue";
  static constexpr const char* DefaultConcurrentQueueTag = "Default_Concurrent_Queue";

  // A negative count means serial; 0 throws std::out_of_range.
  explicit TaskQueue(int concurrentCount);
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  // The queue named `tag`, created with `concurrentCount` by the first request. Names are keyed
  // by TagHash: names with equal hashes share one queue, and the first limit wins.
  // Throws std::invalid_argument("tag") for an empty tag.
  static std::shared_ptr<TaskQueue> CreateGlobalQueue(std::string_view tag, int concurrentCount);
  static std::shared_ptr<TaskQueue> CreateGlobalSerialQueue(std::string_view tag);
  static std::shared_ptr<TaskQueue> CreateGlobalConcurrentQueue(std::string_view tag);
  static std::shared_ptr<TaskQueue> DefaultSerailQueue();
  static std::shared_ptr<TaskQueue> DefaultConcurrentQueue();

  static std::shared_ptr<TaskQueue> CreateSerialQueue();
  static std::shared_ptr<TaskQueue> CreateConcurrentQueue();

  // 32-bit FNV-1a of the tag's bytes.
  static uint32_t TagHash(std::string_view tag);

  int ConcurrentCount() const { return _scheduler.MaximumConcurrencyLevel(); }

  // Queues the action and returns at once; the handle completes when it has run.
  TaskHandle RunAsync(std::function<void()> action);
  // Queues the action after `delay` seconds (negative = none, whole milliseconds). The handle
  // completes when the action has been queued, not when it has run.
  TaskHandle RunAsync(std::function<void()> action, double delay);
  // Runs the action on this queue and waits for it; inline when already on one of its workers.
  // A failure is stored in the handle, never thrown here.
  TaskHandle RunSync(std::function<void()> action);

  // On the main thread: calls the action now. Elsewhere: hands it to the main thread and blocks
  // until it has run there, rethrowing its failure. Never call it from a thread the main thread
  // is waiting for.
  static void RunSyncOnMainThread(std::function<void()> action);
  // Runs on the main thread during the next frame.
  static void RunAsyncOnMainThread(std::function<void()> action);
  // Runs on the main thread once `delay` seconds of game time have passed (<= 0: next frame).
  static void RunAsyncOnMainThread(std::function<void()> action, double delay);

 private:
  LimitedConcurrencyScheduler _scheduler;
};
