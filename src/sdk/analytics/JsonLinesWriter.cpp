#include "sdk/analytics/JsonLinesWriter.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace sdk {

JsonLinesWriter& JsonLinesWriter::Shared() {
  static JsonLinesWriter writer;
  return writer;
}

JsonLinesWriter::JsonLinesWriter() : m_Thread([this] { Run(); }) {}

JsonLinesWriter::~JsonLinesWriter() {
  {
    std::lock_guard lock(m_Mutex);
    m_Stop = true;
  }
  m_Wake.notify_one();
  m_Thread.join();
}

void JsonLinesWriter::Append(std::filesystem::path file, nlohmann::ordered_json line) {
  bool wake;
  {
    std::lock_guard lock(m_Mutex);
    wake = m_Queue.empty();
    m_Queue.push_back({std::move(file), std::move(line)});
    ++m_Appended;
    wake = wake || m_Queue.size() >= kWakeBacklog;
  }
  // An idle writer sleeps until a line comes, then gathers lines for a few milliseconds before
  // writing them: a burst costs one wake-up, not one per line.
  if (wake) m_Wake.notify_one();
}

void JsonLinesWriter::Flush() {
  std::unique_lock lock(m_Mutex);
  const uint64_t target = m_Appended;
  ++m_FlushWaiters;
  m_Wake.notify_one();
  m_Written.wait(lock, [&] { return m_Done >= target; });
  --m_FlushWaiters;
}

void JsonLinesWriter::Run() {
  std::unique_lock lock(m_Mutex);
  for (;;) {
    // Nothing to write: no wake-ups at all (a player idling on a screen costs no battery here).
    m_Wake.wait(lock, [&] { return m_Stop || !m_Queue.empty(); });
    m_Wake.wait_for(lock, kPollInterval, [&] { return m_Stop || m_FlushWaiters > 0 || m_Queue.size() >= kWakeBacklog; });
    if (m_Queue.empty()) {
      if (m_Stop) return;
      continue;
    }
    std::deque<Item> batch;
    batch.swap(m_Queue);
    lock.unlock();

    // Files are opened per batch: a test may remove a data folder between batches.
    std::map<std::filesystem::path, std::string> text;
    std::vector<std::filesystem::path> order;
    for (auto& item : batch) {
      auto [it, added] = text.try_emplace(item.file);
      if (added) order.push_back(item.file);
      it->second += item.line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
      it->second += '\n';
    }
    for (const auto& file : order) {
      std::error_code ec;
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
      std::ofstream out(file, std::ios::app | std::ios::binary);
      const std::string& lines = text[file];
      if (!out || !out.write(lines.data(), static_cast<std::streamsize>(lines.size())))
        std::fprintf(stderr, "JsonLinesWriter: cannot append to %s\n", file.c_str());
    }

    lock.lock();
    m_Done += batch.size();
    m_Written.notify_all();
  }
}

}  // namespace sdk
