/*
 * Covers small free helpers for optional calls, string ordering and counting, shuffling and colour
 * comparison. Each test feeds plain values to one helper and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/ExtensionMethod.h"

namespace {

// Both an empty std::function and a null function pointer are skipped without throwing; the two
// real calls add 1 and 2, giving 3.
TEST(ExtensionMethodTest, SafeInvokeSkipsAbsentActions) {
  int calls = 0;
  std::function<void()> none;
  ExtensionMethod::SafeInvoke(none);
  ExtensionMethod::SafeInvoke(std::function<void()>([&] { ++calls; }));
  ExtensionMethod::SafeInvoke([&](int n) { calls += n; }, 2);
  void (*nullFn)() = nullptr;
  ExtensionMethod::SafeInvoke(nullFn);
  EXPECT_EQ(calls, 3);
}

TEST(ExtensionMethodTest, CompareIsLengthFirstThenUnits) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Length decides before content, so "b" precedes "aa". At equal length the code units decide,
  // which puts "Z" before "a".
  const Case cases[] = {{"b", "aa", -1}, {"abc", "abd", -1}, {"abd", "abc", 1}, {"same", "same", 0},
                        {"Z", "a", -1},  {"字", "a", 1},     {"", "", 0}};
  for (const auto& c : cases) EXPECT_EQ(ExtensionMethod::Compare(c.a, c.b), c.expected) << c.a << " " << c.b;

  std::vector<std::string> words{"ccc", "a", "bb", "ab", "b"};
  ExtensionMethod::Sort(words, true);
  EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "ab", "bb", "ccc"}));
  // Descending order reverses the length rule as well as the letters.
  ExtensionMethod::Sort(words, false);
  EXPECT_EQ(words, (std::vector<std::string>{"ccc", "bb", "ab", "b", "a"}));
}

TEST(ExtensionMethodTest, TotalCountsSpacesBetweenItems) {
  EXPECT_EQ(ExtensionMethod::Total({"ab", "cde"}, false), 5);
  // One space between two items: 2 + 1 + 3 = 6.
  EXPECT_EQ(ExtensionMethod::Total({"ab", "cde"}, true), 6);
  // Characters are counted, not UTF-8 bytes, which would give 6.
  EXPECT_EQ(ExtensionMethod::Total({"字母"}, true), 2);
  EXPECT_EQ(ExtensionMethod::Total({}, true), 0);
}

TEST(ExtensionMethodTest, ShuffleKeepsElements) {
  std::vector<int> v(50);
  for (int i = 0; i < 50; ++i) v[static_cast<size_t>(i)] = i;
  auto sorted = v;
  ExtensionMethod::Shuffle(v);
  // Only the contents are checked, because a random order may happen to equal the original.
  EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), sorted.begin()));
  std::vector<int> one{1};
  ExtensionMethod::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{1});
}

TEST(ExtensionMethodTest, IsSameColorUsesDistanceBelow0_0039) {
  ColorRGBA base{0.5f, 0.5f, 0.5f, 1.0f};
  EXPECT_TRUE(ExtensionMethod::IsSameColor(base, base));
  // The two offsets, 0.0038 and 0.004, sit on either side of the limit.
  EXPECT_TRUE(ExtensionMethod::IsSameColor(base, ColorRGBA{0.5f, 0.5f, 0.5f + 0.0038f, 1.0f}));
  EXPECT_FALSE(ExtensionMethod::IsSameColor(base, ColorRGBA{0.5f, 0.5f, 0.5f + 0.004f, 1.0f}));
  // 0.003 on each of two channels: distance 0.00424.
  EXPECT_FALSE(ExtensionMethod::IsSameColor(base, ColorRGBA{0.503f, 0.503f, 0.5f, 1.0f}));
}

}  // namespace
