// A packed picture gives back the pixels it was given, warm or cold, whatever order its rows are
// read in; a row read cold stays valid while the row after it (perhaps in the next band) is read.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/PackedPicture.h"

using engine::Render::detail::PackedPicture;

namespace {

// Noisy enough that a row from the wrong band or place cannot match by chance.
uint8_t Pattern(int x, int y, int channel) { return static_cast<uint8_t>((x * 7 + y * 131 + channel * 61 + (x * y) % 13) & 255); }

bool RowIs(const uint8_t* row, int width, int y) {
  if (!row) return false;
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < 3; ++k)
      if (row[x * 3 + k] != Pattern(x, y, k)) return false;
  return true;
}

std::unique_ptr<PackedPicture> MakePicture(int width, int height) {
  auto picture = std::make_unique<PackedPicture>(width, height);
  uint8_t* pixels = picture->Pixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k) pixels[(static_cast<size_t>(y) * width + x) * 3 + k] = Pattern(x, y, k);
  EXPECT_TRUE(picture->Pack());
  return picture;
}

TEST(PackedPictureTest, RowsReadWarmOrColdInAnyOrderAreTheRowsGiven) {
  const int w = 53, h = PackedPicture::kBandRows * 3 + 7;  // a short last band
  auto picture = MakePicture(w, h);
  ASSERT_TRUE(picture->IsWarm());
  const size_t warmBytes = picture->Bytes();
  for (int y = 0; y < h; ++y) ASSERT_TRUE(RowIs(picture->Row(y), w, y)) << "warm row " << y;

  picture->Cool();
  EXPECT_FALSE(picture->IsWarm());
  EXPECT_LT(picture->Bytes(), warmBytes / 2);
  std::vector<int> order;
  for (int y = 0; y < h; ++y) order.push_back(y);                 // down
  for (int y = h - 1; y >= 0; --y) order.push_back(y);            // up
  for (int y = 0; y < h; y += 5) order.push_back((y * 37) % h);  // jumping between bands
  for (int y : order) ASSERT_TRUE(RowIs(picture->Row(y), w, y)) << "cold row " << y;

  // A scaled row mixes two neighbours: the first stays valid while the second is read.
  for (int y = 0; y + 1 < h; ++y) {
    const uint8_t* upper = picture->Row(y);
    const uint8_t* lower = picture->Row(y + 1);
    ASSERT_TRUE(RowIs(upper, w, y) && RowIs(lower, w, y + 1)) << "rows " << y << " and " << y + 1;
  }
  EXPECT_EQ(picture->Row(-1), nullptr);
  EXPECT_EQ(picture->Row(h), nullptr);

  ASSERT_TRUE(picture->Warm());
  for (int y = 0; y < h; ++y) ASSERT_TRUE(RowIs(picture->Row(y), w, y)) << "warm again, row " << y;
}

// Two cold pictures read in turn share the cache of decoded bands without mixing their rows.
TEST(PackedPictureTest, ColdPicturesReadInTurnKeepTheirOwnRows) {
  auto a = MakePicture(40, 70);
  // b holds the pattern one row down, so its rows differ from a's everywhere.
  auto b = std::make_unique<PackedPicture>(40, 70);
  uint8_t* pixels = b->Pixels();
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 40; ++x)
      for (int k = 0; k < 3; ++k) pixels[(static_cast<size_t>(y) * 40 + x) * 3 + k] = Pattern(x, y + 1, k);
  ASSERT_TRUE(b->Pack());
  a->Cool();
  b->Cool();
  for (int y = 0; y < 70; ++y) {
    ASSERT_TRUE(RowIs(a->Row(y), 40, y)) << y;
    ASSERT_TRUE(RowIs(b->Row(y), 40, y + 1)) << y;
  }
}

}  // namespace
