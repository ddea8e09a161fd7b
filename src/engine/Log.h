#pragma once
// The game's one logger: plain lines, normal and error.
#include <spdlog/spdlog.h>

namespace engine::Log {

template <typename... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::info(fmt, std::forward<Args>(args)...);
}

template <typename... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::error(fmt, std::forward<Args>(args)...);
}

// Sends the log to a file as well as the console (or only the file when quiet).
void Configure(const std::string& filePath, bool quietConsole);

}  // namespace engine::Log
