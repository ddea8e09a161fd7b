// Start-up as the player sees it: the real game binary, headless, on a fresh data folder.
#include "scenario_files.h"
#include "support/GameProcess.h"
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Unlike PlayTest, this fixture seeds no preferences and passes the game's options directly.
// Game() leaves the child's error text in stderrText, overwritten by each call, for the assertions
// that follow.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zq_startup_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // The folder goes even after a failure, so the assertions print stderrText to keep the
  // diagnosis.
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game with `args` after the headless and data-folder options; returns its exit code.
  int Game(std::vector<std::string> args, const std::string& dataDir = "data") {
    // SetUp() makes only the parent folder; a different dataDir name gives a second run its own
    // state within one test.
    std::vector<std::string> all{"--headless", "--data-dir", (dir / dataDir).string()};
    all.insert(all.end(), args.begin(), args.end());
    const auto process = zqtest::RunGameProcess(all, dir / "stderr.txt", /*captureStdout=*/false);
    stderrText = process.output;
    return process.exitCode;
  }

  static std::string Script(const std::string& name) { return zqplay::ScriptFile(name).string(); }

  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened yields an empty string rather than an error, so callers check
    // the size first.
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir;
  std::string stderrText;
};

TEST_F(StartupTest, ThreeSecondsEndOnHomeWithAScreenshot) {
  fs::path shot = dir / "home.png";
  ASSERT_EQ(Game({"--seconds", "3", "--screenshot", shot.string()}), 0) << stderrText;
  std::string png = Bytes(shot);
  ASSERT_GT(png.size(), 1000u);
  // These eight bytes are the standard PNG signature; the size check above makes sure there are
  // enough to compare.
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(StartupTest, BackOnHomeQuits) {
  std::string script = Script("back_on_home_quits.zqs");
  EXPECT_EQ(Game({"--script", script}), 0) << stderrText;
}

TEST_F(StartupTest, WrongSceneExpectationFails) {
  std::string script = Script("wrong_scene.zqs");
  // A failed expectation exits with 1, whereas a script refused before the start exits with 2, as
  // the next test shows.
  EXPECT_EQ(Game({"--script", script}), 1);
  EXPECT_NE(stderrText.find("expectation failed"), std::string::npos) << stderrText;
}

TEST_F(StartupTest, UnknownScriptCommandIsRefusedBeforeStarting) {
  std::string script = Script("unknown_command.zqs");
  EXPECT_EQ(Game({"--script", script}), 2);
  EXPECT_NE(stderrText.find("unknown command"), std::string::npos) << stderrText;
}

// Share of the loading bar's track covered by its fill, read from a screenshot.
double BarFill(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  // -1 lies outside the tolerance of every caller, so an unreadable screenshot fails the check
  // instead of passing as an empty bar.
  if (!loaded) return -1;
  // The conversion fixes the pixel layout at 32 bits, which the shifts below rely on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return -1;
  // "LoadingSlider" is 720 x 44 at (0, -560) in world units: row 1520, columns 180..900. The fill
  // is the saturated colour on the pale track.
  const int y = 1520, left = 186, right = 894;
  int filled = 0;
  // pitch counts bytes, so the row offset is added to a byte pointer before the cast to pixels.
  auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
  for (int x = left; x < right; ++x) {
    uint32_t p = row[x];
    int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    // The gap between strongest and weakest channel measures colour: (250, 180, 40) has 210 and
    // counts as fill, (230, 225, 215) has 15 and does not.
    int spread = std::max({r, g, b}) - std::min({r, g, b});
    if (spread > 90) ++filled;
  }
  SDL_FreeSurface(s);
  // For example, 354 filled columns of 708 give 0.5.
  return static_cast<double>(filled) / (right - left);
}

TEST_F(StartupTest, LoadingBarIsAboutHalfFullAfterOneSecond) {
  ASSERT_EQ(Game({"--script", Script("loading_bar.zqs"), "--set", "SHOTS=" + dir.string()}), 0) << stderrText;
  double half = BarFill(dir / "bar.png");
  EXPECT_NEAR(half, 0.5, 0.05);
  EXPECT_NEAR(BarFill(dir / "later.png"), 0.75, 0.05);
}

TEST_F(StartupTest, SameSeedGivesIdenticalFrames) {
  fs::path a = dir / "a.png", b = dir / "b.png";
  // The runs use separate data folders, so the second can't start from what the first saved; only
  // the seed is shared.
  ASSERT_EQ(Game({"--seed", "7", "--seconds", "3", "--screenshot", a.string()}, "first"), 0) << stderrText;
  ASSERT_EQ(Game({"--seed", "7", "--seconds", "3", "--screenshot", b.string()}, "second"), 0) << stderrText;
  std::string first = Bytes(a), second = Bytes(b);
  // Two missing screenshots would both read as empty and compare equal, so the first must have
  // content.
  ASSERT_FALSE(first.empty());
  // EXPECT_TRUE keeps a mismatch from printing both binary files into the log.
  EXPECT_TRUE(first == second) << "screenshots differ";
}

}  // namespace
