// The content cache: the catalogue, sound clips by name, the bounded picture cache and the
// answer colours.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/Object.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "storage/AnswerColors.h"
#include "storage/DataManager.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a new DataManager component on its own game object. `tempDir` stays empty unless
// a test builds its own resource folder, and only then is there something to delete.
class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* object = engine::GameObject::Create("DataManager", engine::World::PersistentRoot());
    manager = object->AddComponent<DataManager>();
    oldResources = engine::Paths::ResourceDir();
  }
  void TearDown() override {
    // The object is destroyed at once rather than queued. The first manager keeps the Instance
    // slot, so one left over would shut out the manager of the next test.
    engine::World::DestroyImmediate(manager->gameObject());
    engine::Paths::SetResourceDir(oldResources);
    if (!tempDir.empty()) fs::remove_all(tempDir);
  }

  // Binary mode keeps line endings as they are. A file that can't be opened gives an empty string,
  // not an error.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The renderer is started by the first test that needs it and is then shared, because TearDown
  // doesn't close it. Headless mode lets the pictures load without a window.
  static bool EnsureRenderer() {
    if (engine::Render::IsReady()) return true;
    engine::Render::Options options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    std::string error;
    return engine::Render::Init(options, error);
  }

  DataManager* manager = nullptr;
  fs::path oldResources;
  fs::path tempDir;
};

TEST_F(DataManagerTest, StoresItselfAsTheInstance) {
  EXPECT_EQ(DataManager::Instance, manager);
  auto* second = engine::GameObject::Create("DataManager2", engine::World::PersistentRoot());
  second->AddComponent<DataManager>();
  EXPECT_EQ(DataManager::Instance, manager);  // the first one stays in charge
  // Destruction that is still pending is carried out here, before TearDown removes the first
  // manager.
  engine::World::FlushDestroyed();
}

TEST_F(DataManagerTest, LevelsAreLookedUpByNumberOnceTheCatalogueHasLoaded) {
  EXPECT_EQ(manager->GetPuzzleLevel(0), nullptr);
  // Number 5 comes before 0 in the text, so a lookup by position would return "Five" for level 0.
  ASSERT_TRUE(manager->InitLevelListFromText("# catalogue\n5\tFive\tA|B\n0\tZero\tCAT|DOG\n5\tAgain\tX|Y\n"));
  ASSERT_NE(manager->GetPuzzleLevel(0), nullptr);
  EXPECT_EQ(manager->GetPuzzleLevel(0)->themeString, "Zero");
  EXPECT_EQ(manager->GetPuzzleLevel(5)->themeString, "Five");  // the first of equal numbers
  EXPECT_EQ(manager->GetPuzzleLevel(1), nullptr);
  EXPECT_EQ(manager->GetPuzzleLevel(-1), nullptr);
  // Text with comments only yields no levels and counts as a failed load.
  EXPECT_FALSE(manager->InitLevelListFromText("# nothing here\n"));
}

TEST_F(DataManagerTest, TheShippedCatalogueLoads) {
  const std::string text = ReadFile(engine::Paths::Resource("Level/level_data"));
  ASSERT_TRUE(manager->InitLevelListFromText(text));
  // Levels are numbered from 0, so with 5000 entries the last number is 4999 and 5000 finds
  // nothing.
  EXPECT_EQ(manager->LevelList->PuzzleLevelList.size(), 5000u);
  ASSERT_NE(manager->GetPuzzleLevel(4999), nullptr);
  EXPECT_EQ(manager->GetPuzzleLevel(5000), nullptr);
}

TEST_F(DataManagerTest, SoundClipsResolveByName) {
  EXPECT_EQ(manager->GetAudioClip("click"), "Sounds/click");
  EXPECT_EQ(manager->AudioDic.count("click"), 1u);
  // "../Sounds/click" would lead back to the clip found above and is still refused, so a name must
  // not contain a way out of the folder even when the file exists.
  for (const char* bad : {"", "no_such_sound", "../settings", "../Sounds/click", "/etc/passwd"}) {
    EXPECT_EQ(manager->GetAudioClip(bad), std::nullopt) << bad;
  }
}

TEST_F(DataManagerTest, RandomColorsWrapAfterTheTenPaletteEntries) {
  // The seed makes the shuffle repeatable; the checks below hold for whichever order it gives.
  engine::Random::Seed(99);
  const auto colors = manager->GetRandomColor(12);
  ASSERT_EQ(colors.size(), 12u);
  // Comparing sets ignores the order, while a colour repeated within the first ten would leave
  // another one out and fail the test. Entries 10 and 11 then start the same order again.
  const std::set<std::string> firstTen(colors.begin(), colors.begin() + 10);
  const std::set<std::string> palette(LetterBackgroundColor.begin(), LetterBackgroundColor.end());
  EXPECT_EQ(firstTen, palette);
  EXPECT_EQ(colors[10], colors[0]);
  EXPECT_EQ(colors[11], colors[1]);
  EXPECT_TRUE(manager->GetRandomColor(0).empty());
}

TEST_F(DataManagerTest, APictureRequestedTwiceIsDecodedOnce) {
  ASSERT_TRUE(EnsureRenderer());
  auto first = manager->GetCacheTex2D("EffectLayer/bg/bg_1", false);
  ASSERT_NE(first, nullptr);
  auto again = manager->GetCacheTex2D("EffectLayer/bg/bg_1", false);
  // The same pointer and a decode count of 1 show that the second request was served from the
  // cache.
  EXPECT_EQ(first, again);
  EXPECT_EQ(manager->TextureDecodeCount(), 1);
  EXPECT_EQ(manager->GetCacheTex2D("", true), nullptr);
  EXPECT_EQ(manager->GetCacheTex2D("EffectLayer/bg/no_such_picture", true), nullptr);
  EXPECT_EQ(manager->GetCacheTex2D("../resources/EffectLayer/bg/bg_1", true), nullptr);
}

// Fills the cache with p0 to p39, touches p0 again and then asks for p40. That leaves p1 as the
// least recently used entry, so p1 is dropped and p0 stays.
TEST_F(DataManagerTest, ThePictureCacheKeepsTheFortyMostRecentlyUsed) {
  ASSERT_TRUE(EnsureRenderer());
  std::string pattern = (fs::temp_directory_path() / "zq_datamanager_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  tempDir = pattern;
  fs::create_directories(tempDir / "pics");
  // The pixels don't matter, since the test looks only at pointers and decode counts; one small
  // picture is copied under each name.
  SDL_Surface* tiny = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(tiny, nullptr);
  const fs::path picture = tempDir / "tiny.png";
  ASSERT_EQ(IMG_SavePNG(tiny, picture.c_str()), 0);
  SDL_FreeSurface(tiny);
  const int count = DataManager::MaxCacheCount + 1;
  for (int i = 0; i < count; ++i) fs::copy_file(picture, tempDir / "pics" / ("p" + std::to_string(i) + ".png"));
  engine::Paths::SetResourceDir(tempDir);
  // The names have no extension although the files end in .png, as the manager is asked for
  // resources by bare name.
  const auto name = [](int i) { return "pics/p" + std::to_string(i); };

  auto held = manager->GetCacheTex2D(name(0), true);  // a caller keeps this one
  for (int i = 1; i < DataManager::MaxCacheCount; ++i) manager->GetCacheTex2D(name(i), true);
  manager->GetCacheTex2D(name(0), true);  // used again: now the most recent
  // There were 41 requests but 40 decodes, so the second request for p0 was a hit.
  EXPECT_EQ(manager->TextureDecodeCount(), DataManager::MaxCacheCount);
  manager->GetCacheTex2D(name(count - 1), true);  // one too many: p1 goes
  EXPECT_EQ(manager->Tex2dCacheDic.size(), static_cast<size_t>(DataManager::MaxCacheCount));
  EXPECT_TRUE(manager->Tex2dCacheDic.Contains(name(0)));
  EXPECT_FALSE(manager->Tex2dCacheDic.Contains(name(1)));
  const long decoded = manager->TextureDecodeCount();
  // Loading p1 again costs one more decode and pushes out p2, the next oldest. p0 is still cached,
  // so the last check gets the very texture held since the start.
  manager->GetCacheTex2D(name(1), true);
  EXPECT_EQ(manager->TextureDecodeCount(), decoded + 1);
  EXPECT_EQ(manager->GetCacheTex2D(name(0), true), held);
}

}  // namespace
