// The cache of rendered text runs: a label on screen keeps its picture however long it stays,
// and the pictures of labels no longer shown are let go after a while, rendered again when shown.
#include <gtest/gtest.h>

#include "engine/Render.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine::UiBuild;

class TextRunsTest : public zqtest::EngineFixture {
 protected:
  // Text pictures (and any other texture) made over `frames` frames.
  static long UploadsOver(int frames) {
    long uploads = 0;
    for (int i = 0; i < frames; ++i) {
      engine::App::Step();
      uploads += engine::Render::FrameStats().textureUploads;
    }
    return uploads;
  }
};

TEST_F(TextRunsTest, AShownLabelKeepsItsPictureAndAHiddenOneIsRenderedAgain) {
  engine::GameObject* steady = Node("Steady", Root(), {0, 400}, {600, 100});
  AddText(steady, "still here", 48, engine::Color::White());
  engine::GameObject* hidden = Node("Hidden", Root(), {0, -400}, {600, 100});
  AddText(hidden, "back again", 48, engine::Color::White());
  EXPECT_GT(UploadsOver(2), 0);
  EXPECT_EQ(UploadsOver(10 * 60), 0) << "a label on screen lost its picture";
  hidden->SetActive(false);
  EXPECT_EQ(UploadsOver(10 * 60), 0) << "the label still shown lost its picture";
  hidden->SetActive(true);
  EXPECT_GT(UploadsOver(1), 0) << "the picture of a label hidden for ten seconds was kept";
}

// A new scene lets the last scene's runs go within a quarter second or so, not after a second;
// the runs it shows stay.
TEST_F(TextRunsTest, ASceneChangeLetsTheRunsItDoesNotShowGoSoon) {
  engine::GameObject* steady = Node("Steady", Root(), {0, 400}, {600, 100});
  AddText(steady, "still here", 48, engine::Color::White());
  engine::GameObject* left = Node("Left", Root(), {0, -400}, {600, 100});
  AddText(left, "left behind", 48, engine::Color::White());
  EXPECT_GT(UploadsOver(2), 0);
  left->SetActive(false);
  engine::Render::SceneChanged();
  EXPECT_EQ(UploadsOver(30), 0) << "the label still shown lost its picture";
  left->SetActive(true);
  EXPECT_GT(UploadsOver(1), 0) << "the left label's picture was kept past the scene change";
}

}  // namespace
