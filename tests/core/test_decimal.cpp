/*
 * Checks a decimal number that keeps up to eight fraction digits exactly. Values are mostly built
 * from text and compared as printed text, because equality ignores trailing zeros and would not
 * notice a lost scale.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Decimal.h"

namespace {

// Reports unparsable text as a failure but returns zero, so the calling test carries on instead of
// throwing.
Decimal D(const char* text) {
  auto d = Decimal::Parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Decimal());
}

TEST(DecimalTest, ParseAndPrintKeepTheWrittenDigits) {
  // A ninth fraction digit is dropped when it is zero. The last row is the largest 64-bit integer
  // divided by 10^8.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},          {"1.50", "1.50"},        {"-0.25", "-0.25"},     {"+3", "3"},
      {".5", "0.5"},       {"5.", "5"},             {" 12.3 ", "12.3"},     {"0.00000001", "0.00000001"},
      {"007", "7"},        {"-0", "0"},             {"1.100000000", "1.10000000"},
      {"92233720368.54775807", "92233720368.54775807"}};
  for (auto [text, printed] : cases) EXPECT_EQ(D(text).ToString(), printed) << text;
}

TEST(DecimalTest, ParseRefusesMalformedText) {
  for (const char* bad : {"", ".", "-", "+", "1e5", "1,5", "1.2.3", "abc", "--1", "1 2", "0x10",
                          "0.000000001", "92233720368.54775808", "99999999999999999999", "NaN", "1.5f"}) {
    EXPECT_FALSE(Decimal::Parse(bad).has_value()) << bad;
  }
}

TEST(DecimalTest, ArithmeticIsExact) {
  // 0.1 + 0.2 is exactly 0.3, unlike binary floats.
  EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
  EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
  // A sum keeps the longer scale of its operands, so two places survive here.
  EXPECT_EQ((D("1.50") + D("0.5")).ToString(), "2.00");
  EXPECT_EQ((D("10") - D("0.01")).ToString(), "9.99");
  EXPECT_EQ((D("0.01") - D("10")).ToString(), "-9.99");
  EXPECT_EQ((D("0.35") * 3).ToString(), "1.05");
  EXPECT_EQ((D("-1.25") * -4).ToString(), "5.00");
  EXPECT_EQ((-D("2.5")).ToString(), "-2.5");
  Decimal sum;
  for (int i = 0; i < 1000; ++i) sum += D("0.01");
  EXPECT_EQ(sum, Decimal(10));
  // Twice this value passes the upper limit, which must throw and not wrap.
  EXPECT_THROW(D("92233720368") * 2, std::overflow_error);
}

TEST(DecimalTest, CompareIgnoresScale) {
  EXPECT_EQ(D("1.5"), D("1.50000"));
  EXPECT_LT(D("-0.01"), D("0"));
  EXPECT_GT(D("100"), D("99.99999999"));
  EXPECT_TRUE(D("0.000").IsZero());
  EXPECT_EQ(Decimal(100), D("100"));
}

TEST(DecimalTest, ToFixedRoundsHalfAwayFromZero) {
  EXPECT_EQ(D("1.005").ToFixed(2), "1.01");
  EXPECT_EQ(D("1.004").ToFixed(2), "1.00");
  EXPECT_EQ(D("-1.005").ToFixed(2), "-1.01");
  EXPECT_EQ(D("2").ToFixed(2), "2.00");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(D("-0.4").ToFixed(0), "0");
  EXPECT_EQ(D("0.5").ToFixed(0), "1");
}

}  // namespace
