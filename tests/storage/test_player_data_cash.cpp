// The cash ladder: its text form, the lookups, and the choice of a ladder from "Level/base".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PlayerDataFixture.h"
#include "storage/CashLadder.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"

namespace {

namespace prefs = engine::Preferences;

// For literals known to be valid only: the optional is dereferenced without a check, and text that
// doesn't parse would be undefined behaviour.
Decimal D(const char* text) { return *Decimal::Parse(text); }

// Line breaks and tabs around a field count as blanks, so the text splits into six fields and
// three steps. Amounts compare by value, which makes 1.20 equal to 1.2.
TEST(CashLadderText, ParsesPairsTrimmingBlanks) {
  const auto ladder = ParseCashLadder(" 1 | 0.5 |\n3|1.20\t|10| 7 \r\n");
  ASSERT_TRUE(ladder);
  EXPECT_EQ(*ladder, (CashData{{1, D("0.5")}, {3, D("1.2")}, {10, D(  "7")}}));
  EXPECT_EQ((*ladder)[1].Amount.ToString(), "1.20");  // written digits are kept
}

// A ladder needs an even, non-zero number of fields, with keys that are non-negative integers in
// strictly rising order and amounts that are plain unsigned decimals. One bad field refuses the
// whole ladder, and the reason must then be filled in.
TEST(CashLadderText, RefusesMalformedLadders) {
  const char* bad[] = {
      "",              // no fields
      "   ",           //
      "1",             // odd number of fields
      "1|0.5|3",       //
      "1|0.5|",        // a trailing separator leaves an empty field
      "1||3|1.2",      // empty field
      "x|0.5",         // key not a number
      "1.5|0.5",       // key not an integer
      "-1|0.5",        // negative key
      "99999999999|1", // key beyond 32 bits
      "3|0.5|1|0.2",   // keys descend
      "1|0.5|1|0.6",   // repeated key
      "1|abc",         // amount not a number
      "1|-0.5",        // negative amount
      "1|+0.5",        //
      "1|1e3",         // no exponents
      "1|0.123456789", // more digits than money keeps
      "1 2|0.5",       // blank inside a field
  };
  for (const char* text : bad) {
    std::string why;
    EXPECT_FALSE(ParseCashLadder(text, &why)) << '"' << text << '"';
    EXPECT_FALSE(why.empty()) << text;
  }
}

// A blank piece after the last hash is dropped, but an empty one in the middle stays, so the
// ladders behind it keep their index. Empty text still gives one empty piece, so the result is
// never empty here and back() can be used.
TEST(CashLadderText, SplitsLaddersAtHashes) {
  EXPECT_EQ(SplitCashLadders("1|1#2|2#3|3"), (std::vector<std::string_view>{"1|1", "2|2", "3|3"}));
  EXPECT_EQ(SplitCashLadders(" 1|1 #\n2|2#\n"), (std::vector<std::string_view>{"1|1", "2|2"}));
  EXPECT_EQ(SplitCashLadders("1|1##2|2"), (std::vector<std::string_view>{"1|1", "", "2|2"}));
  EXPECT_EQ(SplitCashLadders(""), (std::vector<std::string_view>{""}));
}

TEST(CashLadderText, TheShippedLaddersAllParse) {
  std::ifstream in(std::string(ZQ_RESOURCE_DIR) + "/Level/base", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  // The ladders are views into this string, so it needs a name and must outlive them.
  const std::string all = text.str();
  const auto ladders = SplitCashLadders(all);
  ASSERT_GE(ladders.size(), 1u);
  for (size_t i = 0; i < ladders.size(); ++i) {
    std::string why;
    const auto ladder = ParseCashLadder(ladders[i], &why);
    ASSERT_TRUE(ladder) << "ladder " << i << ": " << why;
    // Ladders start at key 1. Reading front() is fine here because a ladder without steps doesn't
    // parse.
    EXPECT_EQ(ladder->front().Key, 1) << i;
  }
}

// NextCash returns the first step whose key is at or above the level, while GetLevelCash needs an
// exact match. Level 2 therefore gives step 3 with 1.2 but a level cash of 0. Past the last step,
// NextCash answers with key 20000 and amount 0.
TEST_F(PlayerDataTest, LadderLookupsWithSparseKeys) {
  ASSERT_TRUE(Module().InitCash("1|0.5|3|1.2"));
  struct Case {
    int level;
    int key;
    const char* amount;
    const char* levelCash;
  };
  const Case cases[] = {
      {1, 1, "0.5", "0.5"}, {2, 3, "1.2", "0"}, {3, 3, "1.2", "1.2"}, {4, 20000, "0", "0"}, {0, 1, "0.5", "0"},
      {-7, 1, "0.5", "0"},
  };
  for (const Case& c : cases) {
    const CashStep next = Module().NextCash(c.level);
    EXPECT_EQ(next.Key, c.key) << c.level;
    EXPECT_EQ(next.Amount, D(c.amount)) << c.level;
    EXPECT_EQ(Module().GetLevelCash(c.level), D(c.levelCash)) << c.level;
  }
}

// The text is parsed in full before the ladder is replaced, so a refused one doesn't leave a
// mixture behind.
TEST_F(PlayerDataTest, AMalformedLadderLeavesTheOneInMemory) {
  ASSERT_TRUE(Module().InitCash("1|0.5|3|1.2"));
  EXPECT_FALSE(Module().InitCash("1|0.5|3"));
  EXPECT_EQ(Module().GetLevelCash(3), D("1.2"));
}

// There are three ladders, so -1 becomes index 2, and that resolved index is what gets stored. The
// chosen ladder is saved as its own text without the trailing line break, and "CashTotal" is set
// to 100 along with it.
TEST_F(PlayerDataTest, NegativeVersionChoosesTheLastLadder) {
  const std::string resource = "1|0.1#1|0.2|2|0.3#1|0.9|5|2.5\n";
  UseLadderResource(&resource);
  Module().UpdateCashConfig(-1);
  EXPECT_EQ(Module().BalanceConfig(), 2);
  EXPECT_EQ(prefs::GetString(GameDefine::CashNum), "1|0.9|5|2.5");
  EXPECT_EQ(prefs::GetString(GameDefine::CashTotal), "100");
  EXPECT_EQ(Module().GetLevelCash(5), D("2.5"));

  Module().UpdateCashConfig(1);
  EXPECT_EQ(Module().BalanceConfig(), 1);
  EXPECT_EQ(prefs::GetString(GameDefine::CashNum), "1|0.2|2|0.3");
  EXPECT_EQ(Module().GetLevelCash(2), D("0.3"));
}

// In each case the stored text, the total and the ladder in memory stay as they were, but the
// config key is written all the same. Its presence alone therefore doesn't prove that a ladder was
// taken from the resource.
TEST_F(PlayerDataTest, UnusableLadderChoicesKeepTheLadderButStoreTheVersion) {
  struct Case {
    const char* name;
    std::optional<std::string> resource;
    int version;
  };
  // In the last case "1|0.1##" splits into "1|0.1" and an empty ladder, as the blank piece after
  // the final hash is dropped. Version -1 then picks the empty one, which doesn't parse.
  const Case cases[] = {
      {"missing resource", std::nullopt, -1},
      {"index past the last", std::string("1|0.1#1|0.2"), 5},
      {"malformed ladder", std::string("1|0.1#1|0.2|3"), 1},
      {"empty last ladder", std::string("1|0.1##"), -1},
  };
  for (const Case& c : cases) {
    prefs::SetString(GameDefine::CashNum, "1|0.7");
    prefs::DeleteKey(GameDefine::CashTotal);
    ASSERT_TRUE(Module().InitCash("1|0.7"));
    UseLadderResource(c.resource ? &*c.resource : nullptr);
    // UseLadderResource doesn't delete a file from an earlier case, so it is removed here and the
    // cases can stand in any order.
    if (!c.resource) std::filesystem::remove(dir / "resources" / "Level" / "base");
    Module().UpdateCashConfig(c.version);
    EXPECT_EQ(prefs::GetString(GameDefine::CashNum), "1|0.7") << c.name;
    EXPECT_FALSE(prefs::HasKey(GameDefine::CashTotal)) << c.name;
    EXPECT_EQ(Module().GetLevelCash(1), D("0.7")) << c.name;
    EXPECT_TRUE(prefs::HasKey(GameDefine::PlayerBalanceConfig)) << c.name;
  }
}

// The first start finds no stored ladder and takes the last one, index 1. After the resource
// changes, index 1 would be "1|6" and level 2 would pay 0; the 0.3 shows that the stored text was
// used.
TEST_F(PlayerDataTest, StartUpKeepsTheLadderChosenOnFirstStart) {
  const std::string resource = "1|0.1#1|0.2|2|0.3";
  UseLadderResource(&resource);
  Module().LoadBase();  // first start: choose
  EXPECT_EQ(prefs::GetString(GameDefine::CashNum), "1|0.2|2|0.3");
  EXPECT_EQ(Module().BalanceConfig(), 1);

  const std::string changed = "1|5#1|6#1|7";
  UseLadderResource(&changed);
  Module().Destroy();
  Module().LoadBase();  // later start: the stored ladder, not the new resource
  EXPECT_EQ(Module().GetLevelCash(2), D("0.3"));
  EXPECT_EQ(Module().BalanceConfig(), 1);
}

// The stored text has three fields and can't be parsed. The ladder is taken again by the stored
// index 1, not by the rule for a first start, which would have picked "1|0.4".
TEST_F(PlayerDataTest, ADamagedStoredLadderIsTakenAgainFromTheResource) {
  const std::string resource = "1|0.1#1|0.2|2|0.3#1|0.4";
  UseLadderResource(&resource);
  prefs::SetString(GameDefine::CashNum, "1|0.2|2");
  prefs::SetInt(GameDefine::PlayerBalanceConfig, 1);
  Module().LoadBase();
  EXPECT_EQ(prefs::GetString(GameDefine::CashNum), "1|0.2|2|0.3");
  EXPECT_EQ(Module().GetLevelCash(2), D("0.3"));
  EXPECT_EQ(Module().BalanceConfig(), 1);
}

// The stored ladder must be a true prefix: each of its steps equals the shipped one in key and
// amount, and at least one shipped step follows. An identical ladder gives false because there is
// nothing to add.
TEST(CashLadderText, ContinuesOnlyALadderItExtends) {
  const CashData shipped{{1, D("0.5")}, {3, D("1.2")}, {9, D("2")}};
  struct Case {
    const char* name;
    CashData stored;
    bool continues;
  };
  const Case cases[] = {
      {"its start", {{1, D("0.5")}, {3, D("1.2")}}, true},
      {"its first step", {{1, D("0.5")}}, true},
      {"all of it", shipped, false},
      {"an amount changed", {{1, D("0.5")}, {3, D("1.3")}}, false},
      {"a key changed", {{1, D("0.5")}, {4, D("1.2")}}, false},
      {"longer", {{1, D("0.5")}, {3, D("1.2")}, {9, D("2")}, {12, D("1")}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContinuesCashLadder(c.stored, shipped), c.continues) << c.name;
}

// The stored index names the one ladder that is compared. "1|0.2|2|0.3" grows under index 1, but
// under index 0 it is held against "1|0.1", doesn't match and stays. An index past the end also
// leaves it alone, and the index itself is not changed.
TEST_F(PlayerDataTest, StartUpContinuesAStoredLadderTheShippedOneExtends) {
  struct Case {
    const char* name;
    const char* stored;
    int config;
    const char* expected;  // "CashNum" after start-up
  };
  const std::string resource = "1|0.1#1|0.2|2|0.3|6|0.4|9|0.5";
  const Case cases[] = {
      {"shorter copy of its ladder", "1|0.2|2|0.3", 1, "1|0.2|2|0.3|6|0.4|9|0.5"},
      {"already the whole ladder", "1|0.2|2|0.3|6|0.4|9|0.5", 1, "1|0.2|2|0.3|6|0.4|9|0.5"},
      {"a different amount", "1|0.2|2|0.35", 1, "1|0.2|2|0.35"},
      {"the start of another ladder", "1|0.2|2|0.3", 0, "1|0.2|2|0.3"},
      {"a choice past the last ladder", "1|0.2|2|0.3", 4, "1|0.2|2|0.3"},
  };
  for (const Case& c : cases) {
    UseLadderResource(&resource);
    prefs::SetString(GameDefine::CashNum, c.stored);
    prefs::SetInt(GameDefine::PlayerBalanceConfig, c.config);
    // Destroy comes before LoadBase so that each case starts up again from the values just stored.
    Module().Destroy();
    Module().LoadBase();
    EXPECT_EQ(prefs::GetString(GameDefine::CashNum), c.expected) << c.name;
    EXPECT_EQ(Module().BalanceConfig(), c.config) << c.name;
    const auto expected = ParseCashLadder(c.expected);
    ASSERT_TRUE(expected);
    EXPECT_EQ(Module().GetCashData(), *expected) << c.name;
  }
}

TEST_F(PlayerDataTest, AShippedLadderCutShortIsContinuedToItsEnd) {
  // An install of the shorter catalogue stored the first steps of the shipped ladder it chose.
  std::ifstream in(std::string(ZQ_RESOURCE_DIR) + "/Level/base", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream read;
  read << in.rdbuf();
  const std::string resource = read.str();
  UseLadderResource(&resource);
  // This view points into `resource`, which must stay unchanged until the last comparison.
  const std::string_view last = SplitCashLadders(resource).back();
  const auto shipped = ParseCashLadder(last);
  ASSERT_TRUE(shipped);
  // With more than ten steps, half of them is neither empty nor the whole ladder, so there is
  // something both to match and to add.
  ASSERT_GT(shipped->size(), 10u);
  const size_t kept = shipped->size() / 2;
  std::string stored;
  for (size_t i = 0; i < kept; ++i) {
    const CashStep& step = (*shipped)[i];
    stored += (i ? "|" : "") + std::to_string(step.Key) + "|" + step.Amount.ToString();
  }
  prefs::SetString(GameDefine::CashNum, stored);
  // The index of the last ladder has to match the text stored above, or the start would be
  // compared with a different ladder.
  prefs::SetInt(GameDefine::PlayerBalanceConfig, static_cast<int>(SplitCashLadders(resource).size()) - 1);
  Module().LoadBase();
  EXPECT_EQ(Module().GetCashData(), *shipped);
  // The saved text is the resource's own, not the old start with steps appended.
  EXPECT_EQ(prefs::GetString(GameDefine::CashNum), std::string(last));
  // Index `kept` is the first step that was not stored, so its amount can only come from the
  // continued ladder.
  const CashStep& firstNew = (*shipped)[kept];
  EXPECT_EQ(Module().GetLevelCash(firstNew.Key), firstNew.Amount);
}

}  // namespace
