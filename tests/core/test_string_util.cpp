/*
 * Pins the exact results of the StringUtil helpers, with most weight on the edges: empty input,
 * text outside ASCII, and ranges that do not fit. The helpers measure text differently, by display
 * width, by characters or by 16-bit units, so a number from one is not always valid for another.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/StringUtil.h"

namespace {

TEST(StringUtilTest, PatternHelpers) {
  EXPECT_TRUE(StringUtil::IsNumberID("12345"));
  EXPECT_TRUE(StringUtil::IsNumberID("0123"));
  EXPECT_FALSE(StringUtil::IsNumberID("12a"));
  EXPECT_FALSE(StringUtil::IsNumberID(""));
  EXPECT_TRUE(StringUtil::QuickValidate("b+", "abbbc"));
  EXPECT_FALSE(StringUtil::QuickValidate("x", ""));
  // The matches "1", "22" and "333" are joined without a separator. An empty pattern or text gives
  // the fixed fallback string instead of an empty result.
  EXPECT_EQ(StringUtil::FiltrationString("[0-9]+", "a1b22c333"), "122333");
  EXPECT_EQ(StringUtil::FiltrationString("", "abc"), "未知");
  EXPECT_EQ(StringUtil::FiltrationString("a", ""), "未知");
  EXPECT_EQ(StringUtil::ReplaceString("a1b22", "[0-9]+", "#"), "a#b#");
}

// The start and length pick a piece of text, and that piece is then masked wherever it occurs. In
// "abcabc", start 1 and length 2 pick "bc", so both copies become "**". Positions count
// characters, not bytes, and a range past the end throws.
TEST(StringUtilTest, GetRepleseStrMasksEveryCopyOfTheRange) {
  EXPECT_EQ(StringUtil::GetRepleseStr("abcabc", 1, 2, "*"), "a**a**");
  EXPECT_EQ(StringUtil::GetRepleseStr("13812345678", 3, 4, "*"), "138****5678");
  EXPECT_EQ(StringUtil::GetRepleseStr("字母字母", 0, 1, "#"), "#母#母");
  EXPECT_EQ(StringUtil::GetRepleseStr("abc", 1, 0, "*"), "abc");
  EXPECT_THROW(StringUtil::GetRepleseStr("abc", 2, 5, "*"), std::out_of_range);
}

TEST(StringUtilTest, WidthAndClipping) {
  // A character outside ASCII counts as 2, even a narrow one such as "é".
  const std::pair<const char*, int> widths[] = {{"abc", 3}, {"字母", 4}, {"a?", 3}, {"", 0}, {"é", 2}, {"😀", 2}};
  for (auto [text, width] : widths) EXPECT_EQ(StringUtil::StringLength(text), width) << text;

  struct Case {
    const char* text;
    int len;
    const char* expected;
  };
  // Characters are taken until the width reaches len, so a limit of 0 still keeps the first one.
  const Case clips[] = {
      {"ab", 3, "ab..."},         // never reaches 3, but 3 < 2 * 2
      {"abcdef", 4, "abcd..."},
      {"ab", 4, "ab"},            // 4 is not under 2 * 2
      {"字母表", 3, "字母..."},    // the second character brings the width to 4
      {"abc", 0, "a..."},
  };
  for (const auto& c : clips) EXPECT_EQ(StringUtil::ClipString(c.text, c.len), c.expected) << c.text << " " << c.len;
}

TEST(StringUtilTest, CountsAndPositions) {
  // Matches may overlap: "aa" is found at positions 0, 1 and 2.
  EXPECT_EQ(StringUtil::GetStrCount("aaaa", "aa"), 3);
  EXPECT_EQ(StringUtil::GetStrCount("abcabc", "abc"), 2);
  EXPECT_EQ(StringUtil::GetStrCount("abc", "x"), 0);
  EXPECT_EQ(StringUtil::GetStrCount("abc", ""), 0);
  EXPECT_EQ(StringUtil::GetLastIndexOf("a/b/c", "/"), 3);
  EXPECT_EQ(StringUtil::GetLastIndexOf("字/母/c", "/"), 3);  // counted in 16-bit units
  EXPECT_EQ(StringUtil::GetLastIndexOf("abc", "/"), -1);
}

TEST(StringUtilTest, ByteToStringDecodesAndTrims) {
  auto bytes = [](std::string s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  EXPECT_EQ(StringUtil::ByteToString(bytes("  hello \r\n")), "hello");
  EXPECT_EQ(StringUtil::ByteToString(bytes("")), "");
  // The first three bytes are the UTF-8 form of the ideographic space U+3000, which is trimmed
  // like ASCII blanks.
  EXPECT_EQ(StringUtil::ByteToString(bytes("\xE3\x80\x80字\t")), "字");
  // A byte of 0xFF cannot occur in UTF-8, so it decodes to the replacement character U+FFFD.
  EXPECT_EQ(StringUtil::ByteToString(bytes("a\xFF")), "a\xEF\xBF\xBD");
}

}  // namespace
