/*
 * Turns the process's arguments into a CommandLine, reading them once from left to right. Options
 * that take a value fetch the next argument, and numbers and window sizes go through strict
 * helpers that refuse trailing text. The first bad option ends the parse with a message in
 * `error`, so the caller gets either a complete CommandLine or none. An option given twice keeps
 * its later value.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <string_view>

namespace {

// strtod reads a leading number and leaves `end` just behind it, so "12px" stops at the p and is
// refused. Empty text needs its own test, because there `end` points at the terminator too.
bool ToNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

bool ParseWindow(std::string text, int& w, int& h) {
  // Accepts 540x960 and 540×960.
  for (std::string_view sep : {"\xC3\x97", "x", "X"}) {
    // For 540x960 `at` is 3, which gives 540 and 960. The × sign takes two bytes in UTF-8, hence
    // sep.size() below.
    size_t at = text.find(sep);
    if (at == std::string::npos) continue;
    double a, b;
    if (!ToNumber(text.substr(0, at), a) || !ToNumber(text.substr(at + sep.size()), b)) return false;
    if (a < 100 || b < 100 || a > 8000 || b > 8000) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
  }
  return false;
}

}  // namespace

const char* UsageText() {
  return "usage: zada-quillmere [--headless] [--seconds S] [--frames N] [--screenshot FILE]\n"
         "                      [--script FILE [--set NAME=VALUE]...] [--data-dir DIR] [--seed N]\n"
         "                      [--window WxH] [--show-fps]\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Also moves `i` on, so the loop does not read the value as an option of its own.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    double n;
    if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--show-fps") {
      cl.showFrameRate = true;
    } else if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!ToNumber(v, n) || n < 0) return error = "--seconds needs a number of seconds", std::nullopt;
      cl.seconds = n;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ToNumber(v, n) || n < 0) return error = "--frames needs a whole number", std::nullopt;
      cl.frames = static_cast<long>(n);
    } else if (arg == "--screenshot") {
      if (!value(cl.screenshot)) return std::nullopt;
    } else if (arg == "--script") {
      if (!value(cl.script)) return std::nullopt;
    } else if (arg == "--set") {
      if (!value(v)) return std::nullopt;
      const size_t eq = v.find('=');
      // The first = splits, so A=b=c sets A to "b=c" and A= sets it to empty text.
      if (eq == 0 || eq == std::string::npos) return error = "--set needs NAME=VALUE", std::nullopt;
      cl.scriptVariables[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (arg == "--data-dir") {
      if (!value(cl.dataDir)) return std::nullopt;
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      // The range is checked before the cast, since 4294967295 is the largest 32-bit unsigned
      // value.
      if (!ToNumber(v, n) || n < 0 || n > 4294967295.0) return error = "--seed needs a whole number", std::nullopt;
      cl.seed = static_cast<unsigned>(n);
    } else if (arg == "--window") {
      if (!value(v)) return std::nullopt;
      if (!ParseWindow(v, cl.windowWidth, cl.windowHeight)) return error = "--window needs WIDTHxHEIGHT, e.g. 540x960", std::nullopt;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return cl;
}
