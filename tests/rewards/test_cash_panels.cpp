#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewards/MailAddress.h"
#include "rewards/MakeMoneyPanel.h"

namespace {

TEST(MailAddressTest, OnlyAPlainAddressAndNothingElsePasses) {
  struct Case {
    const char* text;
    bool plain;
  };
  const std::vector<Case> cases = {
      {"me@mail.com", true},
      {"first.last+tag@sub.example.co.uk", true},
      {"o'neil@example.org", true},
      {"me@localhost", true},
      {"Me <me@mail.com>", false},
      {"<me@mail.com>", false},
      {"\"me\"@mail.com", false},
      {"me@mail.com (work)", false},
      {" me@mail.com", false},
      {"me@mail.com ", false},
      {"me@@mail.com", false},
      {"me@mail@com", false},
      {"@mail.com", false},
      {"me@", false},
      {".me@mail.com", false},
      {"me.@mail.com", false},
      {"m..e@mail.com", false},
      {"me@mail..com", false},
      {"me@-mail.com", false},
      {"me@mail.com.", false},
      {"m e@mail.com", false},
      {"me@ma_il.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainMailAddress(c.text), c.plain) << c.text;
  EXPECT_FALSE(IsPlainMailAddress(std::string(65, 'a') + "@mail.com"));
}

TEST(MakeMoneyPanelTest, LevelsLeftTakeThePluralFromTwo) {
  EXPECT_EQ(MakeMoneyPanel::LevelsLeftText(1), "1 level left to get more!");
  EXPECT_EQ(MakeMoneyPanel::LevelsLeftText(2), "2 levels left to get more!");
  EXPECT_EQ(MakeMoneyPanel::LevelsLeftText(0), "");
  EXPECT_EQ(DollarText(Decimal::Parse("7.5").value()), "$7.50");
}

}  // namespace
