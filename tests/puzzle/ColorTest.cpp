/*
 * Tests colours as text, the random choice of answer colours, and the contrast of letters on their
 * fills. The palette LetterBackgroundColor links the three: its entries must parse and write back
 * unchanged, supply the shuffled answer colours, and take a readable letter. Tests that draw
 * colours seed engine::Random first, so their lists can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Random.h"
#include "storage/AnswerColors.h"
#include "puzzle/ColorHex.h"
#include "puzzle/GameColors.h"

namespace {

TEST(ColorHex, WritesEightUpperCaseDigits) {
  const std::vector<std::pair<Color, std::string>> cases = {
      {{1, 0, 0, 1}, "#FF0000FF"},
      {{0, 0, 0, 0}, "#00000000"},
      {{214 / 255.0f, 68 / 255.0f, 78 / 255.0f, 1}, "#D6444EFF"},
      {{0.5f, 0.25f, 0.75f, 0.5f}, "#8040BF80"},  // 127.5 -> 128, 63.75 -> 64, 191.25 -> 191
      {{-1, 2, NAN, 1}, "#00FF00FF"},              // out of range clamps, NaN is 0
  };
  for (const auto& [color, hex] : cases) EXPECT_EQ(ColorToHex(color), hex);
}

TEST(ColorHex, ParsesSixAndEightDigitForms) {
  const auto opaque = ParseHtmlColor("#D6444E");
  ASSERT_TRUE(opaque);
  EXPECT_FLOAT_EQ(opaque->r, 214 / 255.0f);
  EXPECT_FLOAT_EQ(opaque->g, 68 / 255.0f);
  EXPECT_FLOAT_EQ(opaque->b, 78 / 255.0f);
  EXPECT_FLOAT_EQ(opaque->a, 1.0f);
  const auto translucent = ParseHtmlColor("#d6444e80");
  ASSERT_TRUE(translucent);
  EXPECT_FLOAT_EQ(translucent->a, 128 / 255.0f);
  // Six digits parse as opaque, and writing adds the alpha digits, so #D6444E must come back as
  // #D6444EFF.
  for (std::string_view entry : LetterBackgroundColor) {
    EXPECT_EQ(ColorToHex(*ParseHtmlColor(entry)), std::string(entry) + "FF");
  }
  // Digit counts of 5, 7 and 10 are refused. In the entry with a trailing blank, the blank fills
  // the sixth place, so a length test alone would let it through.
  for (const char* bad : {"", "#", "D6444E", "#D6444", "#D6444EF", "#D6444E0", "#D6444E00FF",
                          "#GG0000", "#D6444 ", " #D6444E", "red"}) {
    EXPECT_EQ(ParseHtmlColor(bad), std::nullopt) << bad;
  }
}

TEST(AnswerColors, TwelveGiveTheTenShuffledThenTheFirstTwoAgain) {
  engine::Random::Seed(42);
  const auto colors = GetRandomColor(12);
  ASSERT_EQ(colors.size(), 12u);
  // The size check above must stop the test first, as begin() + 10 would otherwise run past a
  // shorter list. Equality with the palette also shows that the first ten do not repeat.
  const std::set<std::string> firstTen(colors.begin(), colors.begin() + 10);
  const std::set<std::string> palette(LetterBackgroundColor.begin(), LetterBackgroundColor.end());
  EXPECT_EQ(firstTen, palette);
  EXPECT_EQ(colors[10], colors[0]);
  EXPECT_EQ(colors[11], colors[1]);
}

TEST(AnswerColors, CountAndSeedDecideTheList) {
  EXPECT_TRUE(GetRandomColor(0).empty());
  EXPECT_TRUE(GetRandomColor(-3).empty());
  engine::Random::Seed(7);
  const auto ten = GetRandomColor(10);
  engine::Random::Seed(7);
  const auto three = GetRandomColor(3);
  // With the same seed, a shorter list is the start of the longer one, so the count must not
  // influence the shuffle.
  EXPECT_EQ(three, std::vector<std::string>(ten.begin(), ten.begin() + 3));
  // The shuffle really moves entries: over many draws the first colour is not always the same.
  std::set<std::string> firsts;
  for (uint32_t seed = 0; seed < 50; ++seed) {
    engine::Random::Seed(seed);
    firsts.insert(GetRandomColor(1)[0]);
  }
  // Eight of the ten colours must come first at least once in 50 seeds.
  EXPECT_GE(firsts.size(), 8u);
}

TEST(LetterContrast, FoundLettersReadOnEveryPaletteColour) {
  // Fills where white letters read too faintly take the deep shade of their own hue.
  struct Case {
    const char* fill;
    bool whiteLetter;
  };
  const Case cases[] = {
      {"#D6444E", true},  {"#9CC654", false}, {"#56A1D5", false}, {"#A863D3", true},  {"#DD9B46", false},
      {"#DEC14B", false}, {"#8178D8", true},  {"#4ABFC3", false}, {"#56C889", false}, {"#D171B7", true},
  };
  // Equal sizes here and the lookup below tie the table to the palette: adding a colour fails the
  // test until it gets a row.
  ASSERT_EQ(std::size(cases), LetterBackgroundColor.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    EXPECT_NE(std::find(LetterBackgroundColor.begin(), LetterBackgroundColor.end(), c.fill), LetterBackgroundColor.end());
    const engine::Color fill = GameColors::Parse(c.fill);
    const engine::Color letter = GameColors::LetterOn(fill);
    EXPECT_GE(GameColors::ContrastRatio(letter, fill), 3.0);
    EXPECT_EQ(letter.r == 1 && letter.g == 1 && letter.b == 1, c.whiteLetter);
  }
}

TEST(LetterContrast, RatioMatchesKnownPairs) {
  // Black on white is the upper limit, (1 + 0.05) / (0 + 0.05) = 21, and a colour against itself
  // gives 1.
  EXPECT_NEAR(GameColors::ContrastRatio(engine::Color::Black(), engine::Color::White()), 21.0, 1e-9);
  EXPECT_NEAR(GameColors::ContrastRatio(engine::Color::White(), engine::Color::White()), 1.0, 1e-9);
  // The yellow answer colour measured 1.8 : 1 against white letters.
  EXPECT_NEAR(GameColors::ContrastRatio(engine::Color::White(), GameColors::Parse("#DEC14B")), 1.77, 0.01);
}

}  // namespace
