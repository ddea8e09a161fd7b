// The request wrapper and the checks on what the cash server answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/net/ServerAnswers.h"
#include "services/net/ServerUrl.h"
#include "services/net/WebRequest.h"
#include "test_net_support.h"

namespace {

using namespace std::chrono_literals;
using nettest::NetTest;

TEST(ServerUrl, PlainHttpOnlyToLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://cash.quillmere.example/www/line/login.php", true},
      {"HTTPS://cash.quillmere.example", true},
      {"http://127.0.0.1:8080/www/line/login.php", true},
      {"http://localhost/x", true},
      {"http://[::1]:9000/x", true},
      {"http://cash.quillmere.example/www/line/login.php", false},
      {"http://127.0.0.1@cash.quillmere.example/x", false},
      {"http://127.0.0.1.evil.example/x", false},
      {"ftp://127.0.0.1/x", false},
      {"/www/line/login.php", false},
      {"https:///nohost", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerUrl::IsAllowed(c.url), c.allowed) << c.url;
  // Slashes at the joint collapse into one: two at the end of the base and one at the start of the
  // path give a single slash.
  EXPECT_EQ(ServerUrl::Join("https://a.example//", "/www/line/login.php"), "https://a.example/www/line/login.php");
}

TEST(ServerAnswers, LoginNeedsARoleIdAndAUid) {
  struct Case {
    std::string text;
    // The role id and uid expected from the answer; nullopt means that the whole answer is
    // refused.
    std::optional<std::pair<std::string, int>> identity;
  };
  // The role id must be non-empty text and the uid a whole JSON number from 0 up that fits an int:
  // "7", 7.5 and -1 fail, and so does 4294967296, which is 2 to the power of 32.
  const Case cases[] = {
      {R"({"role_id":"abc","uid":7,"name":"Zada","level":"3","login_time":"1700000000000"})", {{"abc", 7}}},
      {R"({"role_id":"abc","uid":0})", {{"abc", 0}}},
      {R"({"role_id":"abc","uid":7,"score":"not a number"})", {{"abc", 7}}},  // unused fields may be odd
      {R"({"uid":7})", std::nullopt},
      {R"({"role_id":"abc"})", std::nullopt},
      {R"({"role_id":"","uid":7})", std::nullopt},
      {R"({"role_id":12,"uid":7})", std::nullopt},
      {R"({"role_id":"abc","uid":"7"})", std::nullopt},
      {R"({"role_id":"abc","uid":7.5})", std::nullopt},
      {R"({"role_id":"abc","uid":-1})", std::nullopt},
      {R"({"role_id":"abc","uid":4294967296})", std::nullopt},
      {R"([{"role_id":"abc","uid":7}])", std::nullopt},
      {R"({"role_id":"abc","uid":7)", std::nullopt},
      {"<html>502 Bad Gateway</html>", std::nullopt},
      {"", std::nullopt},
      // Ids are sent back as they came: one that lost bytes or holds control characters is refused.
      {"{\"role_id\":\"ab\uFFFDc\",\"uid\":7}", std::nullopt},
      {"{\"role_id\":\"ab\\u0000c\",\"uid\":7}", std::nullopt},
      {"{\"role_id\":\"ab\\nc\",\"uid\":7}", std::nullopt},
      {"{\"role_id\":\"ab\\u0085c\",\"uid\":7}", std::nullopt},
      {"{\"role_id\":\"Zad\u00e9-9\",\"uid\":7}", {{"Zad\u00e9-9", 7}}},
      // Hostile nesting is refused while parsing, not after.
      {R"({"role_id":"abc","uid":7,"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}", std::nullopt},
  };
  for (const auto& c : cases) {
    auto record = ServerAnswers::ParseLogin(c.text);
    // Asserted, because after the continue below both optionals must hold a value before they are
    // read.
    ASSERT_EQ(record.has_value(), c.identity.has_value()) << c.text;
    if (!record) continue;
    EXPECT_EQ(record->role_id, c.identity->first) << c.text;
    EXPECT_EQ(record->uid, c.identity->second) << c.text;
  }
}

TEST(ServerAnswers, PayoutNeedsAnIntegerStateAndReadsATextMessage) {
  struct Case {
    const char* text;
    // The outer optional tells whether the answer is usable at all, the inner one whether it
    // carried a text message. An empty text is still a message, unlike null or a number.
    std::optional<std::pair<int, std::optional<std::string>>> answer;
  };
  // The state may be an integer or text that is wholly an integer, so "-2" gives -2. The fraction
  // 0.0, true, " 0" with its leading blank and 99999999999, too large for an int, make the answer
  // unusable.
  const Case cases[] = {
      {R"({"state":0,"msg":"Cash out succeeded"})", {{0, "Cash out succeeded"}}},
      {R"({"state":3,"msg":"You need to have $100 to cash out"})", {{3, "You need to have $100 to cash out"}}},
      {R"({"state":"0","msg":"ok"})", {{0, "ok"}}},
      {R"({"state":"-2","msg":""})", {{-2, ""}}},
      // Without a text message the state still counts: an accepted payout must not be lost.
      {R"({"state":0})", {{0, std::nullopt}}},
      {R"({"state":4,"msg":null})", {{4, std::nullopt}}},
      {R"({"msg":"ok"})", std::nullopt},
      {R"({"state":0,"msg":5})", {{0, std::nullopt}}},
      {R"({"state":0.0,"msg":"ok"})", std::nullopt},
      {R"({"state":true,"msg":"ok"})", std::nullopt},
      {R"({"state":"zero","msg":"ok"})", std::nullopt},
      {R"({"state":" 0","msg":"ok"})", std::nullopt},
      {R"({"state":99999999999,"msg":"ok"})", std::nullopt},
      {R"({"state":null,"msg":"ok"})", std::nullopt},
      {R"("state")", std::nullopt},
      {"state=0", std::nullopt},
  };
  for (const auto& c : cases) {
    auto answer = ServerAnswers::ParseDrawal(c.text);
    ASSERT_EQ(answer.has_value(), c.answer.has_value()) << c.text;
    if (!answer) continue;
    EXPECT_EQ(answer->state, c.answer->first) << c.text;
    EXPECT_EQ(answer->msg, c.answer->second) << c.text;
  }
}

TEST(WebRequestText, MalformedUtf8IsReplaced) {
  EXPECT_EQ(WebRequest::DecodeText("ok \xC3\xA9"), "ok \xC3\xA9");
  // The byte FF can't occur in UTF-8 and becomes U+FFFD, whose bytes are EF BF BD. The literals
  // are split because "\xFFb" would read the b as one more hex digit.
  EXPECT_EQ(WebRequest::DecodeText("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(WebRequest::DecodeText(""), "");
}

// What one request reports back.
struct Outcome {
  std::vector<std::string> successes;
  std::vector<std::string> errors;
  bool Done() const { return !successes.empty() || !errors.empty(); }
};

// The callbacks hold a reference to `out`, so it must outlive the request or at least the last
// callback; the tests declare it before the request.
std::shared_ptr<WebRequest> Get(const std::string& url, Outcome& out) {
  return WebRequest::Create(
      url, [&out](const std::string& text) { out.successes.push_back(text); },
      [&out](const std::string& text) { out.errors.push_back(text); });
}

class WebRequestTest : public NetTest {};

TEST_F(WebRequestTest, FailuresAreResentUpToTheLimit) {
  struct Case {
    int failFirst;
    int resends;
    bool succeeds;
    int errorCount;
  };
  // With n re-sends there are n + 1 attempts. {2, 1} fails both of its two attempts and reports an
  // error; {1, 1} fails once, succeeds on the second and reports only the success, though its
  // error count is 1.
  const Case cases[] = {
      {0, 1, true, 0}, {1, 1, true, 1}, {2, 1, false, 2}, {1, 0, false, 1}, {2, 2, true, 2},
  };
  for (const auto& c : cases) {
    test::DevServer server({"--fail-first", std::to_string(c.failFirst)});
    ASSERT_TRUE(server.Running()) << server.Error();
    Outcome out;
    auto request = Get(server.Url("/getconfig/pubvendors"), out);
    request->SetErrorReSendNum(c.resends);
    request->Start();
    EXPECT_FALSE(out.Done()) << "callbacks never run inside Start";
    ASSERT_TRUE(test::PumpUntil([&] { return out.Done(); }, 5s)) << c.failFirst;
    // Waits on after the first callback, so that a second one would be counted by the checks
    // below.
    EXPECT_TRUE(nettest::NetTest::Settle(1s));
    EXPECT_EQ(out.successes.size(), c.succeeds ? 1u : 0u) << c.failFirst << "/" << c.resends;
    EXPECT_EQ(out.errors.size(), c.succeeds ? 0u : 1u) << c.failFirst << "/" << c.resends;
    // Counts every failed attempt, including those hidden from the caller by a later success.
    EXPECT_EQ(request->ErrorCount(), c.errorCount) << c.failFirst << "/" << c.resends;
    if (c.succeeds) EXPECT_NE(out.successes[0].find("is_request_in_eea_or_unknown"), std::string::npos);
  }
}

TEST_F(WebRequestTest, FailureWithoutABodyReportsTheTransportError) {
  int deadPort = 0;
  {
    test::DevServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    // The server is gone at the end of this block, which leaves a port that nobody is expected to
    // listen on: the connection fails and there is no body to report.
    deadPort = server.Port();
  }
  Outcome out;
  Get("http://127.0.0.1:" + std::to_string(deadPort) + "/getconfig/pubvendors", out)->Start();
  ASSERT_TRUE(test::PumpUntil([&] { return out.Done(); }, 5s));
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_FALSE(out.errors[0].empty());
}

TEST_F(WebRequestTest, FailureWithABodyReportsTheBody) {
  nettest::CannedServer canned;
  canned.Set(R"({"state":1,"msg":"Invalid request: role_id"})", 400);
  Outcome out;
  auto request = WebRequest::Create(
      canned.Url() + "/www/line/login.php", engine::HttpForm{{"role_id", ""}},
      [&out](const std::string& text) { out.successes.push_back(text); },
      [&out](const std::string& text) { out.errors.push_back(text); });
  request->Start();
  ASSERT_TRUE(test::PumpUntil([&] { return out.Done(); }, 5s));
  // Without SetErrorReSendNum there is one re-send, so the refused form is posted twice and the
  // error is reported once, after the second failure.
  EXPECT_EQ(canned.Requests(), 2);
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_EQ(out.errors[0], R"({"state":1,"msg":"Invalid request: role_id"})");
}

TEST_F(WebRequestTest, HangingServerIsGivenUpAfterTheTimeout) {
  engine::Settings::Override("http_timeout_s", 1);
  test::DevServer server({"--hang"});
  ASSERT_TRUE(server.Running()) << server.Error();
  Outcome out;
  auto request = Get(server.Url("/getconfig/pubvendors"), out);
  request->Start();
  // Both attempts have to run into the 1 second limit before the error is reported, so the wait is
  // well above 2 seconds.
  ASSERT_TRUE(test::PumpUntil([&] { return out.Done(); }, 8s));
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_FALSE(out.errors[0].empty());
  EXPECT_EQ(request->ErrorCount(), 2);
}

TEST_F(WebRequestTest, EmptySuccessfulAnswerCallsNothing) {
  nettest::CannedServer canned;
  canned.Set("");
  Outcome out;
  Get(canned.Url() + "/x", out)->Start();
  // No callback is expected, so there is nothing to wait for but the end of the request itself.
  ASSERT_TRUE(Settle());
  // An empty answer isn't taken for a failure either: a re-send would make this 2.
  EXPECT_EQ(canned.Requests(), 1);
  EXPECT_FALSE(out.Done());
}

TEST_F(WebRequestTest, StopSilencesAndStartBeginsAFreshAttempt) {
  test::DevServer server({"--delay-ms", "200"});
  ASSERT_TRUE(server.Running()) << server.Error();
  Outcome out;
  auto request = Get(server.Url("/getconfig/pubvendors"), out);
  request->Start();
  request->Stop();
  EXPECT_FALSE(request->IsRunning());
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  // Longer than the server's delay of 200 ms, so an answer to the stopped attempt would have
  // arrived by now.
  test::PumpUntil([] { return false; }, 500ms);
  EXPECT_FALSE(out.Done()) << "a stopped request calls nothing back";

  request->Start();
  request->Start();  // a restart replaces the attempt in flight
  ASSERT_TRUE(test::PumpUntil([&] { return out.Done(); }, 5s));
  // Time for the answer to the replaced attempt, which would bring the successes to 2 if it were
  // still listened to.
  test::PumpUntil([] { return false; }, 400ms);
  EXPECT_EQ(out.successes.size(), 1u);
  EXPECT_TRUE(out.errors.empty());
}

TEST_F(WebRequestTest, ARequestLetGoOfStillAnswers) {
  test::DevServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  Outcome out;
  {
    // The only handle held by the test ends with this block, while the request is in flight. It
    // must be kept alive elsewhere until it has answered, and dropped from the running ones
    // afterwards.
    auto request = Get(server.Url("/getconfig/pubvendors"), out);
    request->Start();
  }
  EXPECT_EQ(WebRequest::RunningCount(), 1u);
  ASSERT_TRUE(test::PumpUntil([&] { return out.Done(); }, 5s));
  EXPECT_EQ(out.successes.size(), 1u);
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
}

TEST_F(WebRequestTest, PlainHttpToAnotherHostIsRefusedWithoutSending) {
  Outcome out;
  auto request = Get("http://cash.quillmere.example/www/line/login.php", out);
  // With no re-sends the refusal is reported after a single attempt.
  request->SetErrorReSendNum(0);
  request->Start();
  // Even a refusal decided without the network is reported later, never from inside Start, so
  // callers needn't expect a callback before Start returns.
  EXPECT_FALSE(out.Done());
  ASSERT_TRUE(test::PumpUntil([&] { return out.Done(); }, 1s));
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_NE(out.errors[0].find("refused"), std::string::npos);
}

}  // namespace
