/*
 * Replaces spdlog's default logger, which Info and Error write through, with one that feeds the
 * console, a file, both or neither.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::Log {

void Configure(const std::string& filePath, bool quietConsole) {
  std::vector<spdlog::sink_ptr> sinks;
  if (!quietConsole) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  if (!filePath.empty()) {
    try {
      // The true empties an existing file, so the log starts afresh with each call.
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath, true));
    } catch (const spdlog::spdlog_ex&) {
      // An unwritable log file must not stop the game.
    }
  }
  auto logger = std::make_shared<spdlog::logger>("zq", sinks.begin(), sinks.end());
  logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
  spdlog::set_default_logger(logger);
}

}  // namespace engine::Log
