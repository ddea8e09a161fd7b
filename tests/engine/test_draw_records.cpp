// A graphic whose arguments and fields did not change is drawn from the record of its last draw.
// Whatever changes from frame to frame, a frame drawn so equals the same frame drawn afresh, and a
// still screen is drawn from records alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"

using engine::CanvasGroup;
using engine::RectMask;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::ImageShape;
using engine::Text;
using namespace engine::UiBuild;

namespace {

constexpr int kW = 1080, kH = 1920;

class DrawRecordTest : public zqtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    group = Node("Group", Root(), {0, 0}, {1000, 1600})->AddComponent<CanvasGroup>();
    for (int i = 0; i < 8; ++i) {
      GameObject* tile = Node("Tile", group->gameObject(), {-360.0f + 240 * (i % 4), -500.0f + 300 * (i / 4)}, {200, 200});
      Image* image = AddImage(tile, Color::FromHex(0x3366CC), i % 2 ? ImageShape::RoundedRect : ImageShape::Rect, 40);
      if (i % 3 == 0) image->lipDepth = 12, image->lipColor = Color::FromHex(0x223355);
      if (i % 4 == 1) image->outlineWidth = 6, image->outlineColor = Color::White();
      images.push_back(image);
      texts.push_back(AddText(Node("Label", tile, {0, 0}, {200, 80}), "AB", 60, Color::White()));
    }
  }

  static std::vector<Uint32> Pixels() {
    std::vector<Uint32> out(static_cast<size_t>(kW) * kH);
    SDL_RenderReadPixels(engine::Render::Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
    return out;
  }

  // Runs `frames` frames per seed, each after up to two random changes (often none, so that
  // draws are repeated), and compares each with the same frame drawn afresh. Adds the draws
  // repeated from records to `repeated`.
  template <typename Change>
  static void CompareWithFramesDrawnAfresh(std::initializer_list<unsigned> seeds, int frames, Change change,
                                           long& repeated) {
    for (unsigned seed : seeds) {
      std::mt19937 random(seed);
      for (int frame = 0; frame < frames; ++frame) {
        const int changes = static_cast<int>(random() % 3);
        for (int i = 0; i < changes; ++i) change(random);
        Step();
        repeated += engine::Render::FrameStats().repeated;
        const std::vector<Uint32> recorded = Pixels();
        engine::Render::ForgetDrawRecords();
        engine::Render::Invalidate();
        Step();
        ASSERT_EQ(engine::Render::FrameStats().repeated, 0);
        ASSERT_EQ(Pixels(), recorded) << "seed " << seed << ", frame " << frame;
      }
    }
  }

  // Changes one thing a draw reads: a field, a place, a fade, an object shown or hidden.
  void ChangeSomething(std::mt19937& random) {
    const size_t k = random() % images.size();
    Image* image = images[k];
    Text* text = texts[k];
    const float amount = static_cast<float>(random() % 100) / 100;
    switch (random() % 9) {
      case 0: image->color = Color(amount, 0.4f, 1 - amount, 1); break;
      case 1: image->cornerRadius = 10 + 60 * amount; break;
      case 2: image->lipDepth = amount > 0.5f ? 0 : 20 * amount; break;
      case 3: image->gameObject()->rect().anchoredPosition.x += amount > 0.5f ? 3 : -3; break;
      case 4: image->gameObject()->rect().sizeDelta.y = 150 + 100 * amount; break;
      case 5: text->text = amount > 0.5f ? "AB" : "XYZ"; break;
      case 6: text->shadowColor = amount > 0.5f ? Color::Clear() : Color(0, 0, 0, 0.5f); break;
      case 7: image->gameObject()->SetActive(!image->gameObject()->activeSelf()); break;
      case 8: group->alpha = amount > 0.3f ? 1 : 0.6f; break;
    }
  }

  CanvasGroup* group = nullptr;
  std::vector<Image*> images;
  std::vector<Text*> texts;
};

TEST_F(DrawRecordTest, FramesDrawnFromRecordsEqualTheSameFramesDrawnAfresh) {
  long repeated = 0;
  CompareWithFramesDrawnAfresh({1u, 2u, 3u}, 120, [this](std::mt19937& random) { ChangeSomething(random); }, repeated);
  EXPECT_GT(repeated, 0) << "no frame was drawn from records";
}

TEST_F(DrawRecordTest, AStillScreenIsDrawnFromRecordsAlone) {
  Step(4);  // new shapes and runs settle
  Step();
  const long graphics = static_cast<long>(images.size() + texts.size());
  EXPECT_EQ(engine::Render::FrameStats().repeated, graphics);
  texts[0]->text = "NEW";
  Step();
  EXPECT_EQ(engine::Render::FrameStats().repeated, graphics - 1) << "only the changed label is drawn afresh";
}

// A picture drawn only from records is still drawn: the caches must not let it go as unused.
TEST_F(DrawRecordTest, PicturesDrawnFromRecordsStayLoaded) {
  Image* icon = AddImage(Node("Icon", Root(), {0, 700}, {120, 120}), Color::White());
  icon->sprite = "ui/coin.png";
  Step(4);
  const long uploadsBefore = engine::Render::FrameStats().textureUploads;
  long uploads = 0;
  for (int i = 0; i < 400; ++i) {  // well past the time an unused picture is kept
    Step();
    uploads += engine::Render::FrameStats().textureUploads;
  }
  EXPECT_EQ(uploadsBefore, 0);
  EXPECT_EQ(uploads, 0) << "the picture was let go and loaded again";
}

// A board big enough for its subtrees to be drawn as spans within spans: rows of tiles, one row
// long enough to be split into spans of its tiles, one clipped, one faded by its own group.
class SpanTest : public DrawRecordTest {
 protected:
  void SetUp() override {
    DrawRecordTest::SetUp();
    board = Node("Board", Root(), {0, 300}, {1000, 900});
    for (int r = 0; r < 3; ++r) {
      GameObject* row = Node("Row", board, {0, -300.0f + 300 * r}, {1000, 260});
      rows.push_back(row);
      if (r == 1) row->AddComponent<RectMask>();
      if (r == 2) rowGroup = row->AddComponent<CanvasGroup>();
      const int count = r == 0 ? 30 : 8;
      for (int i = 0; i < count; ++i) {
        GameObject* tile = Node("Tile", row, {-450.0f + 1000.0f / count * i, 0}, {90, 90});
        Image* face = AddImage(tile, Color::FromHex(0x44AA66), ImageShape::RoundedRect, 20);
        Text* label = AddText(Node("Label", tile, {0, 0}, {90, 60}), i % 2 ? "Q" : "W", 40, Color::White());
        tiles.push_back(tile);
        faces.push_back(face);
        labels.push_back(label);
      }
    }
  }

  // Changes one thing a span is drawn from, its make-up included.
  void ChangeTheBoard(std::mt19937& random) {
    const size_t k = random() % tiles.size();
    GameObject* tile = tiles[k];
    const float amount = static_cast<float>(random() % 100) / 100;
    switch (random() % 12) {
      case 0: faces[k]->color = Color(amount, 0.5f, 1 - amount, 1); break;
      case 1: labels[k]->gameObject()->rect().anchoredPosition.y = amount > 0.5f ? 8 : -8; break;
      case 2:  // short texts, and long ones (held apart from the label) differing only at the end
        labels[k]->text = amount > 0.66f ? "Q" : amount > 0.33f ? "ZZ" : amount > 0.16f ? "MUCH LONGER LABEL A" : "MUCH LONGER LABEL B";
        break;
      case 3: tile->SetActive(!tile->activeSelf()); break;
      case 4: tile->SetAsFirstSibling(); break;
      case 5: faces[k]->SetEnabled(!faces[k]->enabled()); break;
      case 6: rowGroup->alpha = amount > 0.5f ? 1 : 0.5f; break;
      case 7: rowGroup->ignoreParentGroups = !rowGroup->ignoreParentGroups; break;
      case 8: rows[random() % rows.size()]->rect().anchoredPosition.x = amount > 0.5f ? 0 : 40; break;
      case 9: tile->rect().localScale = amount > 0.8f ? engine::Vector3{0, 0, 1} : engine::Vector3{1, 1, 1}; break;
      case 10:
        if (extras < 6) AddImage(Node("Dot", tile, {20, 20}, {20, 20}), Color::FromHex(0xFFCC00)), ++extras;
        break;
      case 11: board->rect().localScale = amount > 0.5f ? engine::Vector3{1, 1, 1} : engine::Vector3{0.9f, 0.9f, 1}; break;
    }
  }

  GameObject* board = nullptr;
  CanvasGroup* rowGroup = nullptr;
  std::vector<GameObject*> rows, tiles;
  std::vector<Image*> faces;
  std::vector<Text*> labels;
  int extras = 0;
};

TEST_F(SpanTest, FramesDrawnFromSpansEqualTheSameFramesDrawnAfresh) {
  long repeated = 0;
  CompareWithFramesDrawnAfresh({4u, 5u, 6u}, 100, [this](std::mt19937& random) { ChangeTheBoard(random); }, repeated);
  EXPECT_GT(repeated, 0) << "no frame was drawn from records";
}

// Queued whole or drawn in pieces, a still board counts every graphic as repeated, and a change
// deep inside one span leaves the rest repeated.
TEST_F(SpanTest, AStillBoardRepeatsEveryGraphic) {
  Step(4);
  Step();
  const long graphics = static_cast<long>(images.size() + texts.size() + faces.size() + labels.size());
  EXPECT_EQ(engine::Render::FrameStats().repeated, graphics);
  labels[3]->text = "NEW";
  Step();
  EXPECT_EQ(engine::Render::FrameStats().repeated, graphics - 1);
  Step();
  EXPECT_EQ(engine::Render::FrameStats().repeated, graphics);
}

}  // namespace
