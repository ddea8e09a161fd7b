// The development cash server's answers, spoken to through engine::Http as the game would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/Http.h"
#include "engine/MainThreadQueue.h"
#include "engine/Settings.h"
#include "support/DevServer.h"

using engine::Http;
using engine::HttpForm;
using engine::HttpResult;
using nlohmann::json;

namespace {

// Runs one request to completion: a POST when a form is given, even an empty one, otherwise a GET.
// If no answer comes in time it returns a failed result with status 0, so callers always have a
// result to read.
HttpResult Call(const std::string& url, const std::optional<HttpForm>& form = std::nullopt) {
  std::optional<HttpResult> result;
  auto done = [&](const HttpResult& r) { result = r; };
  if (form) {
    Http::PostForm(url, *form, done);
  } else {
    Http::Get(url, done);
  }
  if (!test::PumpUntil([&] { return result.has_value(); })) return {false, 0, "", "no answer in time"};
  return *result;
}

HttpForm LoginForm(const std::string& roleId, const std::string& balance) {
  return {{"role_id", roleId}, {"isnew_player", "1"}, {"level", "12"}, {"balance", balance},
          {"balance_level", "4"}, {"balance_config", "0"}, {"platform", "android"}, {"version", "1.0.0"}};
}

// A payout request that passes the server's checks when the player can afford it. The balance
// field carries the amount to pay out here, not what the player holds.
HttpForm PayoutForm(int uid, const std::string& amount, const std::string& email = "zada@example.com",
                    const std::string& payType = "PayPal") {
  return {{"uid", std::to_string(uid)}, {"level", "12"}, {"balance", amount}, {"inter_ad", "3"},
          {"video_ad", "5"}, {"email", email}, {"pay_type", payType}, {"redeem_type", "0"}};
}

// Takes the form by value, so the caller's copy stays whole, and drops each field of that name.
HttpForm Without(HttpForm form, const std::string& name) {
  std::erase_if(form, [&](const auto& field) { return field.first == name; });
  return form;
}

// Changes only fields that are already there. A name the form lacks leaves it as it was, so a
// misspelt name in a test case would send the valid form.
HttpForm With(HttpForm form, const std::string& name, const std::string& value) {
  for (auto& field : form) {
    if (field.first == name) field.second = value;
  }
  return form;
}

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Server.Running()) << m_Server.Error();
    engine::Settings::Override("network_reachable", true);
    engine::MainThreadQueue::Clear();
  }
  void TearDown() override { Http::Shutdown(); }

  // Refused payouts also come with status 200, so the default expectation fits them and the caller
  // has to look at state.
  json PostJson(const std::string& path, const HttpForm& form, long expectStatus = 200) {
    HttpResult result = Call(m_Server.Url(path), form);
    EXPECT_EQ(result.status, expectStatus) << path << ": " << result.error << " " << result.body;
    // With exceptions turned off, a body that is not JSON gives a discarded value, which the next
    // check reports together with the body.
    auto parsed = json::parse(result.body, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << result.body;
    return parsed;
  }

  // Registers a player holding `balance` dollars and returns its uid.
  int Register(const std::string& roleId, const std::string& balance) {
    json player = PostJson("/www/line/login.php", LoginForm(roleId, balance));
    // Falls back to 0 when the answer has no uid; a caller can tell this from a real player by
    // requiring a positive number.
    return player.value("uid", 0);
  }

  // Reads the stored player and the list of payouts, so tests can check what a request changed and
  // not only what it answered.
  json Player(int uid) {
    HttpResult result = Call(m_Server.Url("/dev/player?uid=" + std::to_string(uid)));
    EXPECT_TRUE(result.ok) << result.error;
    return json::parse(result.body, nullptr, false);
  }

  // gtest makes a new fixture object for each test, so every test here has its own server, unlike
  // HttpTest. The server exists before SetUp and goes away after TearDown, so requests are dropped
  // while it is still there.
  test::DevServer m_Server;
};

TEST_F(DevServerTest, LoginAnswersThePlayerRecordAndKeepsTheUidOfARoleId) {
  json first = PostJson("/www/line/login.php", LoginForm("device-a", "12.5"));
  for (const char* key : {"role_id", "uid", "facebook_id", "name", "head_url", "level", "score", "balance_config",
                          "balance_level", "balance", "newuser_cash", "alluser_cash", "login_time"}) {
    EXPECT_TRUE(first.contains(key)) << key;
  }
  EXPECT_EQ(first["role_id"], "device-a");
  EXPECT_TRUE(first["uid"].is_number_integer());
  // Level and balance come back as the text that was sent, while uid and balance_level are JSON
  // numbers. The types matter, since a JSON string "12" does not equal the number 12.
  EXPECT_EQ(first["level"], "12");
  EXPECT_EQ(first["balance"], "12.5");
  EXPECT_EQ(first["balance_level"], 4);
  EXPECT_TRUE(first["login_time"].is_string());

  // A known role id keeps its uid, but the balance sent with the new login replaces the stored
  // one.
  json again = PostJson("/www/line/login.php", LoginForm("device-a", "20"));
  EXPECT_EQ(again["uid"], first["uid"]);
  EXPECT_EQ(again["balance"], "20");
  json other = PostJson("/www/line/login.php", LoginForm("device-b", "0"));
  EXPECT_NE(other["uid"], first["uid"]);
}

TEST_F(DevServerTest, MalformedLoginIsRefusedWithAMessage) {
  const HttpForm good = LoginForm("device-m", "1");
  // Each form differs from the good one in a single field, so a refusal can be traced to it. A
  // balance has to be a plain decimal: a minus sign, an exponent, a second dot, a leading space or
  // seven decimals are refused.
  const HttpForm cases[] = {
      Without(good, "role_id"),       With(good, "role_id", ""),        With(good, "level", "abc"),
      With(good, "level", "-1"),      With(good, "balance", "-5"),      With(good, "balance", "1e2"),
      With(good, "balance", "1.5.0"), With(good, "balance", " 1"),      With(good, "isnew_player", "2"),
      Without(good, "version"),       With(good, "balance", "0.1234567"),
  };
  for (const auto& form : cases) {
    json answer = PostJson("/www/line/login.php", form, 400);
    // The default of -1 keeps a missing state apart from 0, which means success.
    EXPECT_EQ(answer.value("state", -1), 1) << Http::EncodeForm(form);
    EXPECT_NE(answer.value("msg", "").find("Invalid request"), std::string::npos) << Http::EncodeForm(form);
  }
  HttpForm repeated = good;
  // A form is a list of pairs, so a name can occur twice. The server refuses this instead of
  // picking one of the two values.
  repeated.push_back({"level", "3"});
  EXPECT_EQ(PostJson("/www/line/login.php", repeated, 400).value("state", -1), 1);
}

TEST_F(DevServerTest, PayoutRefusalsLeaveTheBalanceAlone) {
  int uid = Register("device-r", "130");
  ASSERT_GT(uid, 0);
  struct Case {
    HttpForm form;
    int state;
    std::string msg;
  };
  const HttpForm good = PayoutForm(uid, "100");
  // State 1 is a malformed field, 2 an unknown player, 3 an amount below 100, 4 more than the
  // balance and 5 a bad address. With 130 held, 99.99 is affordable but too small, and 150 is
  // large enough but not covered.
  const Case cases[] = {
      {PayoutForm(uid, "99.99"), 3, "You need to have $100 to cash out"},
      {PayoutForm(uid, "150"), 4, "Your balance is not enough"},
      {PayoutForm(uid, "100", "Zada <zada@example.com>"), 5, "Please enter a valid email address"},
      {PayoutForm(uid, "100", "zada@example"), 5, "Please enter a valid email address"},
      {PayoutForm(uid, "100", " zada@example.com"), 5, "Please enter a valid email address"},
      {PayoutForm(uid, "100", "zada@example.com", "Bitcoin"), 1, "Invalid request: pay_type"},
      {PayoutForm(uid + 1000, "100"), 2, "Unknown player"},
      {PayoutForm(uid, "1e2"), 1, "Invalid request: balance"},
      {PayoutForm(uid, "100.0000001"), 1, "Invalid request: balance"},
      {Without(good, "email"), 1, "Invalid request: email"},
      {With(good, "uid", "1 OR 1=1"), 1, "Invalid request: uid"},
      {With(good, "redeem_type", "1"), 1, "Invalid request: redeem_type"},
  };
  for (const auto& c : cases) {
    json answer = PostJson("/www/line/balance.php", c.form);
    EXPECT_EQ(answer.value("state", -1), c.state) << Http::EncodeForm(c.form);
    EXPECT_EQ(answer.value("msg", ""), c.msg) << Http::EncodeForm(c.form);
  }
  // Checked once after the whole list, so a single refusal that deducted or recorded something
  // would show here.
  EXPECT_EQ(Player(uid)["player"]["balance"], "130");
  EXPECT_TRUE(Player(uid)["payouts"].empty());
}

TEST_F(DevServerTest, AcceptedPayoutDeductsExactlyTheAmount) {
  struct Case {
    std::string balance, amount, left;
  };
  // The subtraction has to be exact in decimal: with doubles, 100.1 - 100 gives about
  // 0.09999999999999432, not 0.1. The third case pays out the whole balance, so an amount equal to
  // both the minimum and the balance is accepted and leaves 0.
  const Case cases[] = {{"130", "100", "30"}, {"100.1", "100", "0.1"}, {"100", "100", "0"}, {"250.75", "100.5", "150.25"}};
  int n = 0;
  for (const auto& c : cases) {
    // A new role id for each case gives a new player, so the payout list below holds exactly one
    // entry.
    int uid = Register("device-p" + std::to_string(n++), c.balance);
    json answer = PostJson("/www/line/balance.php", PayoutForm(uid, c.amount, "zada@example.com", "Amazon"));
    EXPECT_EQ(answer.value("state", -1), 0) << answer.dump();
    EXPECT_FALSE(answer.value("msg", "").empty());
    json shown = Player(uid);
    EXPECT_EQ(shown["player"]["balance"], c.left) << c.balance << " - " << c.amount;
    ASSERT_EQ(shown["payouts"].size(), 1u);
    EXPECT_EQ(shown["payouts"][0]["balance"], c.amount);
    EXPECT_EQ(shown["payouts"][0]["pay_type"], "Amazon");
  }
}

TEST_F(DevServerTest, SecondPayoutIsRefusedOnceTheBalanceIsSpent) {
  int uid = Register("device-twice", "130");
  EXPECT_EQ(PostJson("/www/line/balance.php", PayoutForm(uid, "100")).value("state", -1), 0);
  // Only 30 is left after the first payout, so the answer is state 4. State 3 does not apply,
  // because it judges the amount asked for, and 100 meets the minimum.
  EXPECT_EQ(PostJson("/www/line/balance.php", PayoutForm(uid, "100")).value("state", -1), 4);
  EXPECT_EQ(Player(uid)["player"]["balance"], "30");
}

TEST_F(DevServerTest, UploadBalanceUpdatesAKnownPlayerOnly) {
  int uid = Register("device-u", "1");
  // The uploaded balance replaces the old one and is not added to it: 1 becomes 101.25, not
  // 102.25.
  json answer = PostJson("/www/line/upload_balance.php",
                         {{"uid", std::to_string(uid)}, {"balance", "101.25"}, {"balance_level", "9"}});
  EXPECT_EQ(answer.value("state", -1), 0);
  json player = Player(uid)["player"];
  EXPECT_EQ(player["balance"], "101.25");
  EXPECT_EQ(player["balance_level"], 9);

  // This endpoint reports an unknown player as 404 and a malformed field as 400, where a payout
  // answers 200 with a state.
  PostJson("/www/line/upload_balance.php", {{"uid", "999999"}, {"balance", "1"}, {"balance_level", "1"}}, 404);
  PostJson("/www/line/upload_balance.php", {{"uid", std::to_string(uid)}, {"balance", "x"}, {"balance_level", "1"}},
           400);
}

TEST_F(DevServerTest, ConsentAnswerFollowsTheChosenArea) {
  // Searched for as raw text, colon included, so the answer must have no space between the key and
  // its value.
  const std::string key = "\"is_request_in_eea_or_unknown\":";
  struct Case {
    std::string eea;
    bool ok;
    std::string expected;  // text after the key, or empty when the key must be absent
  };
  // With "missing" the request succeeds but the key is left out, while with "fail" the request
  // itself fails.
  const Case cases[] = {{"yes", true, "true"}, {"no", true, "false"}, {"missing", true, ""}, {"fail", false, ""}};
  for (const auto& c : cases) {
    HttpResult result = Call(m_Server.Url("/getconfig/pubvendors?eea=" + c.eea));
    EXPECT_EQ(result.ok, c.ok) << c.eea;
    size_t at = result.body.find(key);
    if (c.expected.empty()) {
      EXPECT_EQ(at, std::string::npos) << c.eea << ": " << result.body;
    } else {
      ASSERT_NE(at, std::string::npos) << result.body;
      EXPECT_EQ(result.body.substr(at + key.size(), c.expected.size()), c.expected);
    }
  }
}

TEST(DevServerOptions, EeaFlagSetsTheDefaultAnswer) {
  test::DevServer server({"--eea", "yes"});
  ASSERT_TRUE(server.Running()) << server.Error();
  // No eea parameter is sent, so the answer comes from the command line flag.
  HttpResult result = Call(server.Url("/getconfig/pubvendors"));
  EXPECT_NE(result.body.find("\"is_request_in_eea_or_unknown\":true"), std::string::npos) << result.body;
  Http::Shutdown();
}

TEST(DevServerOptions, DatabaseFileKeepsPlayersAcrossRestarts) {
  auto path = std::filesystem::temp_directory_path() / ("zq-devserver-" + std::to_string(getpid()) + ".db");
  // Process ids are reused, so a file left by an earlier run could otherwise bring its players
  // along.
  std::filesystem::remove(path);
  int uid = 0;
  {
    // The block ends this server before the next one opens the same file.
    test::DevServer server({"--db", path.string()});
    ASSERT_TRUE(server.Running()) << server.Error();
    HttpResult login = Call(server.Url("/www/line/login.php"), LoginForm("kept", "130"));
    ASSERT_TRUE(login.ok) << login.error;
    uid = json::parse(login.body)["uid"];
    ASSERT_EQ(json::parse(Call(server.Url("/www/line/balance.php"), PayoutForm(uid, "100")).body)["state"], 0);
  }
  {
    test::DevServer server({"--db", path.string()});
    ASSERT_TRUE(server.Running()) << server.Error();
    HttpResult shown = Call(server.Url("/dev/player?uid=" + std::to_string(uid)));
    ASSERT_TRUE(shown.ok) << shown.error;
    // 130 - 100 = 30, so both the login and the payout reached the file.
    EXPECT_EQ(json::parse(shown.body)["player"]["balance"], "30");
  }
  Http::Shutdown();
  std::filesystem::remove(path);
}

TEST(DevServerOptions, BadCommandLineDoesNotStart) {
  // One bad value for a known flag, one port above the highest possible 65535, and one unknown
  // flag.
  for (const char* flag : {"--eea", "--port", "--nonsense"}) {
    std::vector<std::string> args = {flag};
    if (std::string(flag) == "--port") args.push_back("70000");
    if (std::string(flag) == "--eea") args.push_back("maybe");
    test::DevServer server(args);
    EXPECT_FALSE(server.Running()) << flag;
  }
}

}  // namespace
