// What the log may show of ids and server answers.
#include "core/Redact.h"

#include <gtest/gtest.h>

namespace {

TEST(Redact, IdsBecomeStableFingerprints) {
  const std::string ad = "11111111-2222-4333-8444-555555555555";
  EXPECT_EQ(Redact::Id(ad), Redact::Id(ad));
  EXPECT_NE(Redact::Id(ad), Redact::Id("11111111-2222-4333-8444-555555555556"));
  EXPECT_EQ(Redact::Id(ad).find("1111"), std::string::npos);
  EXPECT_TRUE(Redact::Id(ad).ends_with("/36")) << Redact::Id(ad);
  EXPECT_EQ(Redact::Id(""), "(empty)");
}

// The shape is kept while a value that could identify someone becomes a fingerprint: "Zada" is
// hidden, whereas the sentence in "msg" stays readable. In plain text such as "unknown player
// ...", just the id inside it is replaced.
TEST(Redact, AnswersKeepTheirShapeAndMessagesButNoIds) {
  const std::string ad = "11111111-2222-4333-8444-555555555555";
  struct Case {
    std::string text;
    std::string expected;
  };
  // The expected sizes count the whole text. "<html>\n" is 7 bytes and "\n</html>" is 8, so with
  // the 36-character id the page gives 51. The 200 x's plus the 5 bytes of " tail" give 205.
  const Case cases[] = {
      {R"({"role_id":")" + ad + R"(","uid":7,"score":null,"ok":true})",
       "{role_id: " + Redact::Id(ad) + ", uid: 7, score: null, ok: true}"},
      {R"({"state":3,"msg":"You need to have $100 to cash out"})",
       R"({state: 3, msg: "You need to have $100 to cash out"})"},
      {R"({"name":"Zada","list":[1,2],"more":{"a":1}})",
       "{name: " + Redact::Id("Zada") + ", list: [2 items], more: {1 members}}"},
      {"Failed to connect to 127.0.0.1 port 9: Connection refused",
       "Failed to connect to 127.0.0.1 port 9: Connection refused"},
      {"HTTP 500", "HTTP 500"},
      {"unknown player " + ad, "unknown player " + Redact::Id(ad)},
      {"<html>\n" + ad + "\n</html>", std::to_string(ad.size() + 15) + " bytes of text"},
      {std::string(200, 'x') + " tail", "205 bytes of text"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Redact::Answer(c.text), c.expected) << c.text;
}

}  // namespace
