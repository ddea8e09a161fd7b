/*
 * Exercises engine::Http against loopback servers: form encoding, what counts as a successful
 * result, timeouts, cancelling, shutdown, and which addresses and redirects are accepted. A
 * request's callback waits in MainThreadQueue until the test thread pumps it, so the helpers start
 * a request and then pump until the callback has filled an optional. One DevServer is shared by
 * the whole suite, while tests that need a hanging, slow or failing server start their own.
 * Settings and the queue outlive a test, so the fixture resets both before and after each one.
 */
#include "engine/Http.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/MainThreadQueue.h"
#include "engine/Settings.h"
#include "support/DevServer.h"
#include "support/TinyHttpServer.h"

using engine::Http;
using engine::HttpForm;
using engine::HttpResult;
using namespace std::chrono_literals;

namespace {

// Runs both before and after a test, so an override such as the one-second timeout or the
// switched-off network cannot leak into the next one.
void DefaultSettings() {
  engine::Settings::Override("network_reachable", true);
  engine::Settings::Override("http_connect_timeout_s", 5);
  engine::Settings::Override("http_timeout_s", 15);
}

class HttpTest : public ::testing::Test {
 protected:
  // Player records made by one test are still on this server when the next one runs, so no test
  // may count on finding it empty.
  static void SetUpTestSuite() { s_Server = new test::DevServer(); }
  static void TearDownTestSuite() {
    delete s_Server;
    s_Server = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so the tests themselves can use
    // s_Server without checking it again.
    ASSERT_TRUE(s_Server->Running()) << s_Server->Error();
    engine::MainThreadQueue::Clear();
    DefaultSettings();
  }
  void TearDown() override {
    // Callbacks hold references to locals of the test that has just ended. Requests are dropped
    // first and the queue is emptied after, because a transfer still running could otherwise queue
    // another completion behind Clear.
    Http::Shutdown();
    engine::MainThreadQueue::Clear();
    DefaultSettings();
  }

  static std::string Url(const std::string& path) { return s_Server->Url(path); }

  // Each runs one request to completion on this thread.
  static std::optional<HttpResult> Get(const std::string& url) {
    std::optional<HttpResult> result;
    Http::Get(url, [&](const HttpResult& r) { result = r; });
    // The outcome of the pump is not looked at here. If no answer came, the optional stays empty,
    // which is why callers assert on it before reading it.
    test::PumpUntil([&] { return result.has_value(); });
    return result;
  }

  static std::optional<HttpResult> Post(const std::string& url, const HttpForm& form) {
    std::optional<HttpResult> result;
    Http::PostForm(url, form, [&](const HttpResult& r) { result = r; });
    test::PumpUntil([&] { return result.has_value(); });
    return result;
  }

  // Sends all eight login fields, because the server answers 400 when one such as role_id or
  // version is absent.
  static HttpForm LoginForm(const std::string& roleId) {
    return {{"role_id", roleId}, {"isnew_player", "1"}, {"level", "1"}, {"balance", "0"},
            {"balance_level", "1"}, {"balance_config", "0"}, {"platform", "android"}, {"version", ""}};
  }

  static inline test::DevServer* s_Server = nullptr;
};

// A space becomes %20 and not a plus sign, so a real plus has to become %2B. Text outside ASCII is
// escaped byte by byte: é is C3 A9 in UTF-8 and turns into %C3%A9. An empty value keeps its equals
// sign, and fields stay in the order given, not sorted by name.
TEST(HttpEncodeForm, EscapesEveryReservedCharacterAndKeepsOrder) {
  struct Case {
    HttpForm form;
    std::string body;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"a", "1"}}, "a=1"},
      {{{"b", "2"}, {"a", "1"}}, "b=2&a=1"},
      {{{"k", "x&y=z+w v"}}, "k=x%26y%3Dz%2Bw%20v"},
      {{{"a b", ""}}, "a%20b="},
      {{{"mail", "zada@example.com"}}, "mail=zada%40example.com"},
      {{{"t", "\xC3\xA9\xE4\xB8\xAD"}}, "t=%C3%A9%E4%B8%AD"},  // é and a CJK letter in UTF-8
      {{{"safe", "AZaz09-._~"}}, "safe=AZaz09-._~"},
  };
  for (const auto& c : cases) EXPECT_EQ(Http::EncodeForm(c.form), c.body);
}

TEST_F(HttpTest, PostFormArrivesIntactThroughEscaping) {
  // Mixes form separators, a plus, spaces, multi-byte characters and a literal %20. The last one
  // catches double decoding: it has to travel as %2520 and come back as the three characters %20,
  // not as a space.
  const std::string roleId = "a&b=c+d e \xC3\xBC\xE4\xB8\xAD%20";
  auto login = Post(Url("/www/line/login.php"), LoginForm(roleId));
  ASSERT_TRUE(login);
  ASSERT_TRUE(login->ok) << login->error << " " << login->body;
  EXPECT_EQ(login->status, 200);
  EXPECT_TRUE(login->error.empty());
  auto answer = nlohmann::json::parse(login->body);
  EXPECT_EQ(answer["role_id"], roleId);

  // Reads the player back with a second request, so the check covers what the server stored and
  // not just what it echoed.
  auto shown = Get(Url("/dev/player?uid=" + std::to_string(answer["uid"].get<int>())));
  ASSERT_TRUE(shown && shown->ok) << (shown ? shown->body : "no answer");
  EXPECT_EQ(nlohmann::json::parse(shown->body)["player"]["role_id"], roleId);
}

TEST_F(HttpTest, GetReturnsTheBody) {
  auto result = Get(Url("/remote-config?vibrate=false"));
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->ok) << result->error;
  EXPECT_EQ(result->status, 200);
  // Compares the whole object, so an extra key would fail too, and false must arrive as a JSON
  // boolean rather than as text.
  EXPECT_EQ(nlohmann::json::parse(result->body), nlohmann::json({{"qmr_config_vibrate", false}}));
}

TEST_F(HttpTest, ErrorStatusIsNotOkAndKeepsStatusAndBody) {
  struct Case {
    std::string path;
    long status;
  };
  const Case cases[] = {{"/no/such/path", 404}, {"/getconfig/pubvendors?eea=fail", 503}};
  for (const auto& c : cases) {
    auto result = Get(Url(c.path));
    ASSERT_TRUE(result) << c.path;
    EXPECT_FALSE(result->ok) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path;
    // An HTTP failure keeps its real status, so 404 gives "HTTP 404". A request that got no HTTP
    // answer reports status 0 instead, as the timeout test below shows.
    EXPECT_EQ(result->error, "HTTP " + std::to_string(c.status));
  }
  auto body = Get(Url("/getconfig/pubvendors?eea=fail"));
  ASSERT_TRUE(body);
  EXPECT_NE(body->body.find("unavailable"), std::string::npos);
}

TEST_F(HttpTest, ServerErrorThenSuccessOnTheNextAttempt) {
  test::DevServer flaky({"--fail-first", "1"});
  ASSERT_TRUE(flaky.Running()) << flaky.Error();
  // The two requests must go out in this order, since only the first is answered with 500. They
  // also show that Http does not retry by itself, as a hidden second attempt would have turned
  // this result into a success.
  auto first = Get(flaky.Url("/remote-config"));
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->ok);
  EXPECT_EQ(first->status, 500);
  EXPECT_NE(first->body.find("Server busy"), std::string::npos);
  auto second = Get(flaky.Url("/remote-config"));
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->ok) << second->error;
}

TEST_F(HttpTest, HangingServerTimesOutWithoutBlockingOtherRequests) {
  test::DevServer hanging({"--hang"});
  ASSERT_TRUE(hanging.Running()) << hanging.Error();
  // Brings the limit down from 15 seconds so the stuck request ends within the 3 seconds pumped
  // for it below.
  engine::Settings::Override("http_timeout_s", 1);

  auto started = std::chrono::steady_clock::now();
  std::optional<HttpResult> stuck;
  std::optional<HttpResult> quick;
  Http::Get(hanging.Url("/remote-config"), [&](const HttpResult& r) { stuck = r; });
  // Started second on purpose: if requests ran one after another, this one would have to wait
  // behind the hanging one.
  Http::Get(Url("/remote-config"), [&](const HttpResult& r) { quick = r; });

  ASSERT_TRUE(test::PumpUntil([&] { return quick.has_value(); }));
  EXPECT_TRUE(quick->ok) << quick->error;
  EXPECT_FALSE(stuck.has_value()) << "the hanging request ended before the quick one";

  ASSERT_TRUE(test::PumpUntil([&] { return stuck.has_value(); }, 3s));
  // The bound sits a little under the one-second limit, so small timer differences pass while a
  // request that failed at once does not.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);
  EXPECT_FALSE(stuck->ok);
  EXPECT_EQ(stuck->status, 0);
  EXPECT_FALSE(stuck->error.empty());
}

TEST_F(HttpTest, CancelledRequestNeverCallsBack) {
  test::DevServer slow({"--delay-ms", "200"});
  ASSERT_TRUE(slow.Running()) << slow.Error();
  int calls = 0;

  // Cancelled while the transfer runs.
  auto inFlight = Http::Get(slow.Url("/remote-config"), [&](const HttpResult&) { ++calls; });
  EXPECT_TRUE(inFlight.IsPending());
  inFlight.Cancel();
  EXPECT_FALSE(inFlight.IsPending());

  // Cancelled after its answer was queued for the main thread but before the queue ran.
  std::optional<HttpResult> marker;
  auto answered = Http::Get(Url("/remote-config"), [&](const HttpResult&) { ++calls; });
  // Left alone by the cancelling, so its callback proves that the queue really ran after answered
  // was cancelled.
  Http::Get(Url("/remote-config"), [&](const HttpResult& r) { marker = r; });
  // Nothing pumps during this sleep, so answers can arrive but no callback can run before Cancel.
  std::this_thread::sleep_for(300ms);
  answered.Cancel();
  answered.Cancel();  // twice is harmless

  ASSERT_TRUE(test::PumpUntil([&] { return marker.has_value(); }));
  // The condition is never true, so this pumps for the full 400 ms. That outlasts the slow
  // server's 200 ms delay, and a completion of the first cancelled request would be counted here.
  test::PumpUntil([] { return false; }, 400ms);
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, NetworkSwitchedOffFailsAtOnce) {
  test::DevServer hanging({"--hang"});
  ASSERT_TRUE(hanging.Running()) << hanging.Error();
  engine::Settings::Override("network_reachable", false);
  std::optional<HttpResult> result;
  // The server would accept the request and never answer, so a prompt failure can only come from
  // the network_reachable setting.
  auto request = Http::PostForm(hanging.Url("/www/line/login.php"), LoginForm("x"),
                                [&](const HttpResult& r) { result = r; });
  EXPECT_FALSE(result.has_value()) << "called back inside the call that started it";
  // A single pump must be enough. The failure is known at once, yet it still goes through the
  // queue, so a caller's callback never runs before the request call has returned.
  engine::MainThreadQueue::Pump(0.0);
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->status, 0);
  EXPECT_EQ(result->error, "network unreachable");
  EXPECT_FALSE(request.IsPending());
}

TEST_F(HttpTest, CompletionsRunOnlyInsidePumpOnTheCallingThread) {
  std::optional<std::thread::id> calledOn;
  auto request = Http::Get(Url("/remote-config"), [&](const HttpResult&) { calledOn = std::this_thread::get_id(); });
  std::this_thread::sleep_for(300ms);  // long enough for the loopback answer to arrive
  EXPECT_FALSE(calledOn.has_value());
  // A request counts as pending until its callback has run, not just until its answer has arrived.
  EXPECT_TRUE(request.IsPending());
  engine::MainThreadQueue::Pump(0.0);
  ASSERT_TRUE(calledOn.has_value());
  EXPECT_EQ(*calledOn, std::this_thread::get_id());
  EXPECT_FALSE(request.IsPending());
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
  // A refused scheme is still reported through the callback. The empty body shows that nothing of
  // the local file was handed over.
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
    auto result = Get(url);
    ASSERT_TRUE(result) << url;
    EXPECT_FALSE(result->ok) << url;
    EXPECT_TRUE(result->body.empty()) << url;
    EXPECT_FALSE(result->error.empty()) << url;
  }
}

TEST_F(HttpTest, ManyConcurrentRequestsEachGetTheirOwnAnswer) {
  constexpr int kCount = 24;
  // Sized before the first request and not resized later, because the callbacks write into its
  // elements. They run on the pumping thread, so no lock is needed. Each one copies its own i,
  // since the loop variable has moved on by then, and answers may come in another order than the
  // requests.
  std::vector<std::optional<HttpResult>> results(kCount);
  for (int i = 0; i < kCount; ++i) {
    Http::PostForm(Url("/www/line/login.php"), LoginForm("many-" + std::to_string(i)),
                   [&results, i](const HttpResult& r) { results[i] = r; });
  }
  ASSERT_TRUE(test::PumpUntil([&] {
    for (const auto& r : results) {
      if (!r) return false;
    }
    return true;
  }));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(results[i]->ok) << results[i]->error;
    EXPECT_EQ(nlohmann::json::parse(results[i]->body)["role_id"], "many-" + std::to_string(i));
  }
}

TEST_F(HttpTest, ShutdownDropsRequestsInFlightAndLaterRequestsStillWork) {
  test::DevServer hanging({"--hang"});
  ASSERT_TRUE(hanging.Running()) << hanging.Error();
  int calls = 0;
  auto stuck = Http::Get(hanging.Url("/remote-config"), [&](const HttpResult&) { ++calls; });
  // Gives the transfer time to start, so Shutdown meets a request in flight.
  std::this_thread::sleep_for(50ms);
  Http::Shutdown();
  Http::Shutdown();  // twice is harmless
  EXPECT_FALSE(stuck.IsPending());

  // No call is needed to start Http again after Shutdown; the next request does it.
  auto after = Get(Url("/remote-config"));
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->ok) << after->error;
  EXPECT_EQ(calls, 0);
}

// Every hop of a redirect is held to the same rule as the first address, before anything
// connects to it; 127.0.0.2 stands for a plain-http host off the machine.
TEST_F(HttpTest, RedirectsAreFollowedOnlyToAllowedAddresses) {
  test::TinyHttpServer elsewhere([](const test::TinyRequest&) { return test::TinyResponse{200, {}, "reached"}; },
                                 "127.0.0.2");
  ASSERT_TRUE(elsewhere.Running());
  // The final page echoes method and body, so "GET:" against "POST:a=1" tells whether a redirect
  // kept them.
  test::TinyHttpServer local([&](const test::TinyRequest& request) {
    const std::string& target = request.target;
    if (target == "/final") return test::TinyResponse{200, {}, request.method + ":" + request.body};
    if (target == "/loop") return test::TinyHttpServer::Redirect("/loop");
    if (target == "/to-elsewhere") return test::TinyHttpServer::Redirect(elsewhere.Url("/x"));
    if (target == "/to-ftp") return test::TinyHttpServer::Redirect("ftp://127.0.0.1/x");
    if (target == "/relative") return test::TinyHttpServer::Redirect("/final", 301);
    if (target.starts_with("/status/")) {
      // For "/status/302/8080" the text after the last slash is the port, and the three characters
      // from index 8 are the status 302. The port travels in the path because the handler is
      // written before the server has one.
      return test::TinyHttpServer::Redirect("http://localhost:" + target.substr(target.rfind('/') + 1) + "/final",
                                            std::stoi(target.substr(8, 3)));
    }
    return test::TinyResponse{404, {}, ""};
  });
  ASSERT_TRUE(local.Running());
  const std::string port = std::to_string(local.Port());
  struct Case {
    std::string path;
    bool post;
    bool ok;
    std::string body;   // when ok
    std::string error;  // part of it, when not ok
  };
  // After 302 and 303 a POST goes on as a GET without its body, while 307 and 308 repeat method
  // and body unchanged.
  const Case cases[] = {
      {"/status/302/" + port, false, true, "GET:", ""},
      {"/status/302/" + port, true, true, "GET:", ""},  // as browsers do
      {"/status/303/" + port, true, true, "GET:", ""},
      {"/status/307/" + port, true, true, "POST:a=1", ""},
      {"/status/308/" + port, true, true, "POST:a=1", ""},
      {"/relative", false, true, "GET:", ""},
      {"/to-elsewhere", false, false, "", "redirect refused"},
      {"/to-elsewhere", true, false, "", "redirect refused"},
      {"/to-ftp", false, false, "", "redirect refused"},
      {"/loop", false, false, "", "too many redirects"},
  };
  for (const Case& c : cases) {
    auto result = c.post ? Post(local.Url(c.path), {{"a", "1"}}) : Get(local.Url(c.path));
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->ok, c.ok) << c.path << " " << result->error;
    if (c.ok) EXPECT_EQ(result->body, c.body) << c.path;
    else EXPECT_NE(result->error.find(c.error), std::string::npos) << c.path << ": " << result->error;
  }
  auto direct = Get(elsewhere.Url("/x"));
  ASSERT_TRUE(direct);
  EXPECT_FALSE(direct->ok);
  EXPECT_NE(direct->error.find("address refused"), std::string::npos) << direct->error;
  // Zero requests means that neither the redirects nor the direct call got as far as sending
  // anything to the refused host.
  EXPECT_EQ(elsewhere.Requests(), 0);
}

}  // namespace
