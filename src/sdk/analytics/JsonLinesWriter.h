#pragma once
// Appends JSON lines to files on one background thread, so the desktop stand-ins of the
// analytics and attribution services never make the caller wait for the disk. Lines reach each
// file in the order they were appended.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

namespace sdk {

class JsonLinesWriter {
 public:
  // The process-wide writer the stand-ins share.
  static JsonLinesWriter& Shared();

  JsonLinesWriter();
  ~JsonLinesWriter();  // writes what is queued, then stops
  JsonLinesWriter(const JsonLinesWriter&) = delete;
  JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

  // `line` is serialised (dump()) on the writer thread.
  void Append(std::filesystem::path file, nlohmann::ordered_json line);
  // Blocks until every line appended before the call is on disk.
  void Flush();

 private:
  struct Item {
    std::filesystem::path file;
    nlohmann::ordered_json line;
  };
  void Run();

  static constexpr size_t kWakeBacklog = 1024;
  static constexpr std::chrono::milliseconds kPollInterval{5};

  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::condition_variable m_Written;
  std::deque<Item> m_Queue;
  uint64_t m_Appended = 0;
  uint64_t m_Done = 0;
  int m_FlushWaiters = 0;
  bool m_Stop = false;
  std::thread m_Thread;
};

}  // namespace sdk
