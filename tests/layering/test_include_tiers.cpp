// The source tree keeps its layering: every #include under src/ points down the tier table, and
// platform libraries are included only where the table allows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folder -> tier. A folder may include folders of a lower tier; folders of one tier never include
// each other.
const std::map<std::string, int> kTiers = {
    {"engine", 0}, {"sdk", 1},     {"core", 2},    {"storage", 3}, {"services", 4}, {"widgets", 5},
    {"screens", 6}, {"rewards", 7}, {"puzzle", 8}, {"home", 8},    {"app", 9},
};

// Platform headers (by prefix) and the folders allowed to include them.
struct PlatformRule {
  std::string prefix;
  std::set<std::string> allowed;
};
const std::vector<PlatformRule> kPlatform = {
    {"SDL", {"engine"}},
    {"curl/", {"engine"}},
    {"sqlite3", {"engine", "storage"}},
};

// Problems of one file's text, given the folder of src/ it lives in.
std::vector<std::string> CheckIncludes(const std::string& folder, const std::string& text) {
  std::vector<std::string> problems;
  const auto own = kTiers.find(folder);
  if (own == kTiers.end()) return {"folder '" + folder + "' is not in the tier table"};
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string target = m[1];
    const std::string where = "line " + std::to_string(number) + ": " + target;
    const std::string top = target.substr(0, target.find('/'));
    if (target.find('/') != std::string::npos) {
      const auto tier = kTiers.find(top);
      if (tier != kTiers.end() && top != folder && tier->second >= own->second)
        problems.push_back(where + " (" + folder + " may not include " + top + ")");
    }
    for (const PlatformRule& rule : kPlatform)
      if (target.rfind(rule.prefix, 0) == 0 && !rule.allowed.count(folder))
        problems.push_back(where + " (platform library outside its folders)");
  }
  return problems;
}

TEST(IncludeTiers, TheCheckerCatchesWhatTheTableForbids) {
  struct Case {
    const char* folder;
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"core", "#include \"engine/Object.h\"\n#include \"core/Util.h\"\n", true},
      {"core", "#include \"puzzle/GameScene.h\"\n", false},           // climbs a tier
      {"puzzle", "#include \"home/HomeController.h\"\n", false},      // beside, same tier
      {"rewards", "  #  include <storage/GameDefine.h>\n", true},
      {"services", "#include <SDL.h>\n", false},
      {"storage", "#include <sqlite3.h>\n", true},
      {"screens", "#include <sqlite3.h>\n", false},
      {"engine", "#include <curl/curl.h>\n#include <SDL_ttf.h>\n", true},
      {"sdk", "#include \"core/EventManager.h\"\n", false},
      {"app", "#include \"puzzle/GameScene.h\"\n#include \"home/X.h\"\n", true},
      {"widgets", "#include <nlohmann/json.hpp>\n#include <string>\n", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckIncludes(c.folder, c.text).empty(), c.ok) << c.folder << ": " << c.text;
}

TEST(IncludeTiers, EverySourceFileFollowsTheTable) {
  const fs::path src = fs::path(ZQ_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".hpp") continue;
    const std::string folder = fs::relative(entry.path(), src).begin()->string();
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    for (const std::string& problem : CheckIncludes(folder, text.str()))
      ADD_FAILURE() << fs::relative(entry.path(), src).string() << " " << problem;
  }
  EXPECT_GT(files, 100);
}

}  // namespace
