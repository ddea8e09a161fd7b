/*
 * Two scope guards that change process-wide spdlog state in their constructors and put back what
 * they found in their destructors. The first installs its own default logger, whose sink stores
 * messages in memory for tests to query; the second turns logging off by level. Nested guards must
 * end in reverse order, or an older state is restored too early.
 */
#pragma once
// Test helpers around the game's logger: capture its lines, or silence it for bulk runs.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LogCapture {
 public:
  LogCapture() : previous_(spdlog::default_logger()), sink_(std::make_shared<Sink>()) {
    auto logger = std::make_shared<spdlog::logger>("capture", sink_);
    // A new spdlog logger starts at info, so without this debug and trace messages would be
    // dropped before they reach the sink.
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return sink_->lines; }
  size_t Count(const std::string& line) const {
    return static_cast<size_t>(std::count(Lines().begin(), Lines().end(), line));
  }
  bool Contains(const std::string& line) const { return Count(line) > 0; }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    // Stores the bare payload without pattern, time or level, so Count compares exact message
    // text. The payload is a view that ends with the call, hence the copy.
    void sink_it_(const spdlog::details::log_msg& msg) override {
      lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
  };

  std::shared_ptr<spdlog::logger> previous_;
  std::shared_ptr<Sink> sink_;
};

class QuietLog {
 public:
  QuietLog() : level_(spdlog::get_level()) { spdlog::set_level(spdlog::level::off); }
  ~QuietLog() { spdlog::set_level(level_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  spdlog::level::level_enum level_;
};
