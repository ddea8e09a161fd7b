// A level catalogue that cannot be used (missing, empty, only comments, only refused lines)
// tells the player instead of leaving a play screen that never opens.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "test_play_harness.h"

namespace {

using zqplay::fs::path;

class CatalogueUnusableTest : public zqplay::PlayTest {
 protected:
  // A resource folder like the shipped one, with `catalogue` as Level/level_data (none: no file).
  path ResourcesWith(const std::optional<std::string>& catalogue) {
    const path shipped = ZQ_RESOURCE_DIR;
    const path copy = dir / "resources";
    zqplay::fs::create_directories(copy / "Level");
    for (const auto& entry : zqplay::fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "Level") zqplay::fs::create_symlink(entry.path(), copy / entry.path().filename());
    }
    zqplay::fs::create_symlink(shipped / "Level" / "base", copy / "Level" / "base");
    if (catalogue) std::ofstream(copy / "Level" / "level_data", std::ios::binary) << *catalogue;
    return copy;
  }
};

TEST_F(CatalogueUnusableTest, OpeningTheGameShowsTheReinstallToastAndLogsWhy) {
  struct Case {
    const char* name;
    std::optional<std::string> catalogue;
    const char* reason;  // part of a logged line
  };
  const Case cases[] = {
      {"missing", std::nullopt, "level_data is missing"},
      {"empty", std::string(), "holds no level"},
      {"comments only", std::string("# levels\n# none yet\n"), "holds no level"},
      {"every line refused", std::string("0\tTheme\n1\tTheme\tA\x01" "B\n"), "level catalogue line 2 skipped"},
  };
  for (const Case& c : cases) {
    const path resources = ResourcesWith(c.catalogue);
    setenv("ZQ_RESOURCE_DIR", resources.c_str(), 1);
    const auto run = zqtest::RunGameProcess({"--headless", "--data-dir", DataDir().string(), "--script",
                                             zqplay::ScriptFile("catalogue_unusable.zqs").string()},
                                            dir / "output.txt", /*captureStdout=*/true);
    unsetenv("ZQ_RESOURCE_DIR");
    EXPECT_NE(run.output.find("toast: The levels could not be loaded. Please reinstall the game."), std::string::npos)
        << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << c.name;
    zqplay::fs::remove_all(resources);
  }
}

}  // namespace
