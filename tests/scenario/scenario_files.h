#pragma once
// Where the scenario tests find their scripts and the records they play on.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zqplay {

namespace fs = std::filesystem;

// The scenario scripts (tests/scenario/scripts/*.zqs) and the data they play on.
inline fs::path ScriptFile(const std::string& name) { return fs::path(ZQ_SCENARIO_DIR) / "scripts" / name; }

// Level 0 (FIG|DATE|KIWI) on a board the scripts know (data/known_board.json):
//   F I D E
//   I G A T
//   W I K .
// FIG can also be traced over KIWI's I (0,0 1,0 1,1); TAG, DIG and WIG are extra words.
inline const std::string& KnownBoard() {
  static const std::string text = [] {
    std::ifstream in(fs::path(ZQ_SCENARIO_DIR) / "data" / "known_board.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return text;
}

}  // namespace zqplay
