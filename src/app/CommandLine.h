#pragma once
// The executable's options.
#include <map>
#include <optional>
#include <string>

struct CommandLine {
  bool headless = false;
  double seconds = -1;
  long frames = -1;
  std::string screenshot;
  std::string script;
  std::map<std::string, std::string> scriptVariables;  // --set NAME=VALUE, for ${NAME} in the script
  std::string dataDir;
  std::optional<unsigned> seed;
  int windowWidth = 540, windowHeight = 960;
  bool help = false;
  bool showFrameRate = false;  // the frame counter in a corner
};

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
const char* UsageText();
