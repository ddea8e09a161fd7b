// The cash-server client against the development server on loopback.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <string>

#include "core/EventName.h"
#include "engine/Http.h"
#include "services/net/NetModule.h"
#include "storage/GameDefine.h"
#include "engine/Preferences.h"
#include "support/LogCapture.h"
#include "test_net_support.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The tests set up the stored player, point the client at a server on loopback and read the
// outcome from three sides: the events sent out, the stored player, and the record the server
// itself holds.
class NetModuleTest : public nettest::NetTest {
 protected:

  // What the server holds for a player.
  json ServerPlayer(const test::DevServer& server, int uid) {
    // Filled by the callback while the loop is being pumped; it stays empty if no answer comes
    // within 5 seconds.
    std::optional<engine::HttpResult> result;
    engine::Http::Get(server.Url("/dev/player?uid=" + std::to_string(uid)),
                      [&](const engine::HttpResult& r) { result = r; });
    test::PumpUntil([&] { return result.has_value(); }, 5s);
    if (!result || !result->ok) return {};
    return json::parse(result->body, nullptr, false)["player"];
  }

  // The balance is changed by differences, so it is first brought to zero and then raised by the
  // amount. The text must be a valid decimal, because the parse result is used unchecked.
  void SetBalance(const std::string& amount) {
    Player().UpdateBalance(-Player().Balance());
    Player().UpdateBalance(*Decimal::Parse(amount));
  }

  // A payout event carries the state at index 0 and the message at index 1. The casts demand
  // exactly int and std::string and throw on another type, so they check the form of the event as
  // well.
  static int State(const EventInfo& info) { return std::any_cast<int>(info.ValueList->at(0)); }
  static std::string Msg(const EventInfo& info) { return std::any_cast<std::string>(info.ValueList->at(1)); }
};

TEST_F(NetModuleTest, FirstLoginStoresTheIdentityAndReportsThePlayer) {
  struct Case {
    const char* advertisingId;
    const char* expectedRole;
  };
  // An empty advertising id (tracking limited) falls back to the device's own id.
  const Case cases[] = {{"ad-id-first", "ad-id-first"}, {"", "device-id-test"}};
  for (const auto& c : cases) {
    test::DevServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    engine::Settings::Override("advertising_id", c.advertisingId);
    // With an empty id and a uid of -1 the player has no stored identity, so the login has to find
    // a role id of its own.
    Player().SetPID("");
    Player().SetUID(-1);
    Player().SetCurrentLevel(12);
    SetBalance("12.5");
    // Gives a client that isn't logged in, while the stored player stays as it was just set.
    NewRun();
    m_Analytics.clear();

    ASSERT_TRUE(LogIn(server)) << c.expectedRole;
    EXPECT_TRUE(Net().IsLogin());
    EXPECT_EQ(Player().PID(), c.expectedRole);
    const int uid = Player().UID();
    EXPECT_GT(uid, 0);
    // Asks the server for its own record, which shows that the login carried the balance and the
    // level along, both held as text.
    json held = ServerPlayer(server, uid);
    EXPECT_EQ(held.value("role_id", ""), c.expectedRole);
    EXPECT_EQ(held.value("balance", ""), "12.5");
    EXPECT_EQ(held.value("level", ""), "12");
    auto results = AnalyticsNamed("LoginResult");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].params.at("param"), "true");
  }
}

// The log keeps its "NetMoudle-" lines but never the ids or the whole answer.
TEST_F(NetModuleTest, LoginLogLinesHoldNeitherTheIdsNorTheAnswer) {
  const std::string adId = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
  engine::Settings::Override("advertising_id", adId);
  Player().SetPID("");
  nettest::CannedServer server;
  // The answer repeats the advertising id and adds a name and a picture address, so a log line
  // quoting any of them would be caught below.
  server.Set(R"({"role_id":")" + adId + R"(","uid":42,"name":"Zada Secretname","head_url":"https://pic.example/p/77"})");
  UseCashServer(server.Url());
  LogCapture log;
  bool done = false;
  Net().Login([&done] { done = true; });
  ASSERT_TRUE(test::PumpUntil([&] { return done; }, 5s));
  EXPECT_EQ(Player().PID(), adId);
  // Without this flag the loop would also pass on an empty log, proving nothing.
  bool prefixed = false;
  for (const std::string& line : log.Lines()) {
    prefixed = prefixed || line.starts_with("NetMoudle-Login : ");
    for (const std::string& secret : {adId, std::string("device-id-test"), std::string("Secretname"),
                                      std::string("pic.example")}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(prefixed);
}

TEST_F(NetModuleTest, LoginDoesNothingWhenLoggedInOrOffline) {
  test::DevServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  ASSERT_TRUE(LogIn(server));
  bool called = false;
  Net().Login([&called] { called = true; });
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  test::PumpUntil([] { return false; }, 200ms);
  // A login that isn't needed doesn't run the callback either, so a caller can't wait on it to
  // learn that the player is logged in.
  EXPECT_FALSE(called);

  // Drops the login from above, so that only the missing network can hold back the next attempt.
  NewRun();
  engine::Settings::Override("network_reachable", false);
  Net().Login([&called] { called = true; });
  test::PumpUntil([] { return false; }, 200ms);
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  EXPECT_FALSE(called);
  EXPECT_FALSE(Net().IsLogin());
}

TEST_F(NetModuleTest, LaterRunsLogInWithTheStoredIdentity) {
  test::DevServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  ASSERT_TRUE(LogIn(server));
  const std::string pid = Player().PID();
  const int uid = Player().UID();
  NewRun();
  // Would become the role id if the stored identity were ignored; the unchanged id and uid show
  // that the stored one wins.
  engine::Settings::Override("advertising_id", "some-other-id");
  ASSERT_TRUE(LogIn(server));
  EXPECT_EQ(Player().PID(), pid);
  EXPECT_EQ(Player().UID(), uid);
}

TEST_F(NetModuleTest, PayoutBelowTheThresholdIsRefusedWithItsMessage) {
  test::DevServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  // Set before the login, because the login is what hands the server the balance it later checks
  // against its limit of 100. 99.99 is one cent short.
  SetBalance("99.99");
  ASSERT_TRUE(LogIn(server));
  auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
  auto& updates = Listen(EventName::UI_EVENT_CASH_UPDATE);
  Net().WithDrawBalance(*Decimal::Parse("99.99"), PayType::PayPal, RedeemType::Permanent, "zada@example.com");
  ASSERT_TRUE(test::PumpUntil([&] { return !states.empty(); }, 5s));
  ASSERT_TRUE(states[0].ValueList.has_value());
  EXPECT_EQ(State(states[0]), 3);
  EXPECT_EQ(Msg(states[0]), "You need to have $100 to cash out");
  // The cash event goes with a changed balance only; a refusal leaves the balance alone here and
  // on the server.
  EXPECT_TRUE(updates.empty());
  EXPECT_EQ(Player().Balance(), *Decimal::Parse("99.99"));
  EXPECT_EQ(ServerPlayer(server, Player().UID()).value("balance", ""), "99.99");
  EXPECT_FALSE(engine::Preferences::HasKey(GameDefine::PayoutInFlight)) << "a refusal settles the payout";
}

TEST_F(NetModuleTest, AcceptedPayoutLowersTheBalanceByExactlyTheAmount) {
  struct Case {
    const char* balance;
    const char* amount;
    PayType type;
    const char* left;
  };
  // The second case needs exact decimals: 100.1 - 100 must leave 0.1, whereas binary floating
  // point would give slightly less. The third empties the balance completely, which is allowed.
  const Case cases[] = {
      {"130", "100", PayType::PayPal, "30"},
      {"100.1", "100", PayType::Amazon, "0.1"},
      {"100", "100", PayType::PayPal, "0"},
  };
  for (const auto& c : cases) {
    test::DevServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    // Each case starts as a new player under its own advertising id, so no identity from the case
    // before is reused.
    Player().SetPID("");
    Player().SetUID(-1);
    engine::Settings::Override("advertising_id", std::string("payout-") + c.balance);
    SetBalance(c.balance);
    NewRun();
    UseCashServer(server.Url());
    auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
    auto& updates = Listen(EventName::UI_EVENT_CASH_UPDATE);
    // Emptied so that the first entry belongs to this case and not to an earlier pass of the loop.
    states.clear();
    updates.clear();

    // The first payout of a run logs in first, then sends the payout.
    Net().WithDrawBalance(*Decimal::Parse(c.amount), c.type, RedeemType::Permanent, "zada@example.com");
    ASSERT_TRUE(test::PumpUntil([&] { return !states.empty(); }, 5s)) << c.balance;
    EXPECT_TRUE(Net().IsLogin());
    EXPECT_EQ(State(states[0]), 0) << Msg(states[0]);
    EXPECT_FALSE(Msg(states[0]).empty());
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_EQ(Player().Balance(), *Decimal::Parse(c.left)) << c.balance << " - " << c.amount;
    // The server has deducted the amount as well, so both sides hold the same balance afterwards.
    EXPECT_EQ(ServerPlayer(server, Player().UID()).value("balance", ""), c.left);
    EXPECT_FALSE(engine::Preferences::HasKey(GameDefine::PayoutInFlight));
    EXPECT_TRUE(Settle());
    // Counted again after everything has settled: one payout must not be reported twice.
    EXPECT_EQ(states.size(), 1u);
  }
}

TEST_F(NetModuleTest, ServerErrorIsRetriedOnceThenReportedAsConnectFailed) {
  test::DevServer home;
  ASSERT_TRUE(home.Running()) << home.Error();
  SetBalance("130");
  // Logged in at a working server first, so the failures below hit the payout and not a login.
  ASSERT_TRUE(LogIn(home));
  struct Case {
    int failFirst;
    int state;
    const char* msg;
  };
  // The payout goes to a server that does not know the player: an answer proves the re-send.
  const Case cases[] = {{1, 2, "Unknown player"}, {2, 1, "Connect to server failed"}};
  // With one failure the re-send gets through and the server's own answer arrives, state 2. With
  // two failures the single re-send is used up and the client reports state 1 with its own text.
  // Neither changes the balance or leaves a payout recorded as in flight.
  for (const auto& c : cases) {
    test::DevServer failing({"--fail-first", std::to_string(c.failFirst)});
    ASSERT_TRUE(failing.Running()) << failing.Error();
    UseCashServer(failing.Url());
    auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
    states.clear();
    Net().WithDrawBalance(100, PayType::PayPal, RedeemType::Permanent, "zada@example.com");
    ASSERT_TRUE(test::PumpUntil([&] { return !states.empty(); }, 5s));
    EXPECT_EQ(State(states[0]), c.state) << c.failFirst;
    EXPECT_EQ(Msg(states[0]), c.msg) << c.failFirst;
    EXPECT_EQ(Player().Balance(), 130);
    EXPECT_FALSE(engine::Preferences::HasKey(GameDefine::PayoutInFlight)) << c.failFirst;
  }
}

TEST_F(NetModuleTest, HangingServerIsGivenUpAfterTheTimeout) {
  test::DevServer home;
  ASSERT_TRUE(home.Running()) << home.Error();
  ASSERT_TRUE(LogIn(home));
  test::DevServer hanging({"--hang"});
  ASSERT_TRUE(hanging.Running()) << hanging.Error();
  // Shortened only after the login, so that just the payout runs under the 1 second limit. Its two
  // attempts then fit well within the 8 seconds waited below.
  engine::Settings::Override("http_timeout_s", 1);
  UseCashServer(hanging.Url());
  auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
  Net().WithDrawBalance(100, PayType::Amazon, RedeemType::Permanent, "zada@example.com");
  ASSERT_TRUE(test::PumpUntil([&] { return !states.empty(); }, 8s));
  EXPECT_EQ(State(states[0]), 1);
  EXPECT_EQ(Msg(states[0]), "Connect to server failed");
}

TEST_F(NetModuleTest, PayoutWhoseLoginFailsIsReportedAsConnectFailed) {
  // Two failures use up the login and its re-send. A payout sent regardless would be the third
  // request and get a real answer instead of state 1.
  test::DevServer failing({"--fail-first", "2"});
  ASSERT_TRUE(failing.Running()) << failing.Error();
  UseCashServer(failing.Url());
  auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
  Net().WithDrawBalance(100, PayType::PayPal, RedeemType::Permanent, "zada@example.com");
  ASSERT_TRUE(test::PumpUntil([&] { return !states.empty(); }, 5s));
  EXPECT_EQ(State(states[0]), 1);
  EXPECT_EQ(Msg(states[0]), "Connect to server failed");
  EXPECT_FALSE(Net().IsLogin());
  auto results = AnalyticsNamed("LoginResult");
  // One result for the whole login, not one for each of its two attempts.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].params.at("param"), "false");
}

TEST_F(NetModuleTest, OfflinePayoutSendsNothing) {
  engine::Settings::Override("network_reachable", false);
  auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
  Net().WithDrawBalance(100, PayType::PayPal, RedeemType::Permanent, "zada@example.com");
  Net().UploadBalance();
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  test::PumpUntil([] { return false; }, 200ms);
  // Nothing is reported either: offline, a caller gets no event that tells it the payout wasn't
  // sent.
  EXPECT_TRUE(states.empty());
}

TEST_F(NetModuleTest, MalformedLoginAnswerChangesNothing) {
  const char* answers[] = {
      "not json", "[]", R"({"uid":5})", R"({"role_id":"x","uid":"5"})", R"({"role_id":"","uid":5})",
      R"({"role_id":7,"uid":5})", R"({"role_id":"x","uid":-3})", R"({"role_id":"x","uid":1.5})",
      R"({"role_id":"x")", "",
  };
  nettest::CannedServer canned;
  UseCashServer(canned.Url());
  // A known identity to start from, so that any overwriting by a bad answer shows.
  Player().SetPID("kept-id");
  Player().SetUID(41);
  for (const char* answer : answers) {
    canned.Set(answer);
    // The count before the login tells this pass's request from those of earlier passes.
    const int before = canned.Requests();
    bool called = false;
    Net().Login([&called] { called = true; });
    // Both conditions matter: the server must have seen the new request, and the client must have
    // finished with it, before "nothing changed" means anything.
    ASSERT_TRUE(test::PumpUntil([&] { return canned.Requests() > before && WebRequest::RunningCount() == 0; }, 5s));
    EXPECT_FALSE(called) << answer;
    EXPECT_FALSE(Net().IsLogin()) << answer;
    EXPECT_EQ(Player().PID(), "kept-id") << answer;
    EXPECT_EQ(Player().UID(), 41) << answer;
  }
  // The same server with a proper answer does log in, so the refusals above were the answers'.
  canned.Set(R"({"role_id":"kept-id","uid":42})");
  bool called = false;
  Net().Login([&called] { called = true; });
  ASSERT_TRUE(test::PumpUntil([&] { return called; }, 5s));
  EXPECT_EQ(Player().UID(), 42);
}

TEST_F(NetModuleTest, MalformedPayoutAnswerChangesNothing) {
  test::DevServer home;
  ASSERT_TRUE(home.Running()) << home.Error();
  SetBalance("130");
  ASSERT_TRUE(LogIn(home));
  nettest::CannedServer canned;
  UseCashServer(canned.Url());
  auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
  auto& updates = Listen(EventName::UI_EVENT_CASH_UPDATE);
  // Each of these is unusable as a payout answer: not JSON, not an object, cut short, or with a
  // state that is missing or not an int.
  const char* answers[] = {
      "<html>oops</html>", R"({"msg":"ok"})",
      R"({"state":"zero","msg":"x"})", R"({"state":0.5,"msg":"x"})", R"({"state":99999999999,"msg":"x"})",
      R"([0,"ok"])", R"({"state":0,"msg":"ok")",
  };
  for (const char* answer : answers) {
    canned.Set(answer);
    const int before = canned.Requests();
    // The payout recorded by the pass before is still there, and it doesn't hold back a new one.
    Net().WithDrawBalance(100, PayType::PayPal, RedeemType::Permanent, "zada@example.com");
    ASSERT_TRUE(test::PumpUntil([&] { return canned.Requests() > before && WebRequest::RunningCount() == 0; }, 5s));
    EXPECT_TRUE(states.empty()) << answer;
    EXPECT_TRUE(updates.empty()) << answer;
    EXPECT_EQ(Player().Balance(), 130) << answer;
    // Whether an unreadable answer paid is unknown: the next start settles it.
    EXPECT_EQ(engine::Preferences::GetString(GameDefine::PayoutInFlight), "100") << answer;
  }
  // A state sent as text counts like the number, so this payout is accepted and 130 - 100 leaves
  // 30. The unreadable answers before it have taken nothing off.
  canned.Set(R"({"state":"0","msg":"Cash out succeeded"})");
  Net().WithDrawBalance(100, PayType::PayPal, RedeemType::Permanent, "zada@example.com");
  ASSERT_TRUE(test::PumpUntil([&] { return !states.empty(); }, 5s));
  EXPECT_EQ(State(states[0]), 0);
  EXPECT_EQ(Player().Balance(), 30);
}

// A payout still out when the game stopped is taken off the balance once, at the next start, so
// that start's login cannot hand the server the balance from before it.
TEST_F(NetModuleTest, APayoutOutWhenTheGameStoppedIsSettledOnceAtTheNextStart) {
  struct Case {
    const char* balance;
    const char* inFlight;  // nullptr: none recorded
    const char* left;
  };
  const Case cases[] = {
      {"130", "100", "30"},
      {"80", "100", "0"},    // never below nothing
      {"130", "abc", "130"}, // an unreadable record is dropped
      {"130", nullptr, "130"},
  };
  for (const auto& c : cases) {
    SetBalance(c.balance);
    // Written before the new run, just as a run that ended with its payout unanswered would have
    // left it.
    if (c.inFlight) engine::Preferences::SetString(GameDefine::PayoutInFlight, c.inFlight);
    NewRun();
    Net().SettlePayoutInFlight();
    Net().SettlePayoutInFlight();  // once only
    EXPECT_EQ(Player().Balance(), *Decimal::Parse(c.left)) << c.balance << " " << (c.inFlight ? c.inFlight : "-");
    // The record is gone in all four cases, whether it was deducted, unreadable or never there; a
    // record left behind would be deducted again at a later start.
    EXPECT_FALSE(engine::Preferences::HasKey(GameDefine::PayoutInFlight));
  }
}

// A server that answers with its state only: an accepted payout still deducts and is reported
// (so the panel closes), with a plain text standing in for the message.
TEST_F(NetModuleTest, PayoutAnswerWithoutMessageCountsByItsState) {
  struct Case {
    const char* balance;
    const char* amount;
    int state;
    const char* msg;
    const char* left;
  };
  // The text comes from the client's own constants and follows the state: 0 gives the accepted
  // one, 3 the refused one. Only the accepted payout lowers the balance, from 130 to 30.
  const Case cases[] = {
      {"130", "100", 0, NetModule::AcceptedMsg, "30"},
      {"99.99", "99.99", 3, NetModule::RefusedMsg, "99.99"},
  };
  for (const auto& c : cases) {
    test::DevServer server({"--payout-without-msg"});
    ASSERT_TRUE(server.Running()) << server.Error();
    SetBalance(c.balance);
    NewRun();
    ASSERT_TRUE(LogIn(server));
    auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
    auto& updates = Listen(EventName::UI_EVENT_CASH_UPDATE);
    states.clear();
    updates.clear();
    Net().WithDrawBalance(*Decimal::Parse(c.amount), PayType::PayPal, RedeemType::Permanent, "zada@example.com");
    ASSERT_TRUE(test::PumpUntil([&] { return !states.empty(); }, 5s)) << c.balance;
    EXPECT_EQ(State(states[0]), c.state);
    EXPECT_EQ(Msg(states[0]), c.msg);
    // The cash event follows the state, not the message: one for an accepted payout, none for a
    // refusal.
    EXPECT_EQ(updates.size(), c.state == 0 ? 1u : 0u);
    EXPECT_EQ(Player().Balance(), *Decimal::Parse(c.left));
  }
}

// Many uploads while the first is on its way: they go one after another and the server ends
// with the newest state, however the answers are timed.
TEST_F(NetModuleTest, UploadsGoOneAtATimeAndTheNewestStateWins) {
  // The delay keeps an upload on its way while the loop below asks for more.
  test::DevServer server({"--delay-ms", "30"});
  ASSERT_TRUE(server.Running()) << server.Error();
  ASSERT_TRUE(LogIn(server));
  // The highest number of requests seen running at once, sampled after each upload call and again
  // on each check while pumping.
  size_t most = 0;
  for (int i = 1; i <= 5; ++i) {
    SetBalance(std::to_string(i) + ".5");
    Net().UploadBalance();
    most = std::max(most, WebRequest::RunningCount());
  }
  ASSERT_TRUE(test::PumpUntil([&] {
    most = std::max(most, WebRequest::RunningCount());
    return WebRequest::RunningCount() == 0;
  }, 5s));
  EXPECT_EQ(most, 1u);
  // The loop sets 1.5, 2.5 and so on up to 5.5, so an older upload arriving last would leave a
  // smaller number here.
  EXPECT_EQ(ServerPlayer(server, Player().UID()).value("balance", ""), "5.5");
}

TEST_F(NetModuleTest, UploadLogsInFirstAndReportsTheBalance) {
  test::DevServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  UseCashServer(server.Url());
  SetBalance("7.25");
  // The test never logs in itself; the upload has to do that before it can report anything.
  Net().UploadBalance();
  ASSERT_TRUE(test::PumpUntil([&] { return Net().IsLogin(); }, 5s));
  // The upload that follows the login may still be on its way: the client sends the next one
  // after it, so the server ends with the newest balance.
  SetBalance("9.5");
  // Changes the second reported value too, so the check below covers a level that differs from the
  // one first uploaded.
  Player().BalanceLevelUp();
  Net().UploadBalance();
  ASSERT_TRUE(Settle());
  json held = ServerPlayer(server, Player().UID());
  EXPECT_EQ(held.value("balance", ""), "9.5");
  // The level is held as a number, unlike the balance, which is text; hence the default of 0 and
  // not "".
  EXPECT_EQ(held.value("balance_level", 0), Player().BalanceLevel());
}

TEST_F(NetModuleTest, NonPositiveAmountIsNotSent) {
  test::DevServer server;
  ASSERT_TRUE(server.Running()) << server.Error();
  SetBalance("5");
  ASSERT_TRUE(LogIn(server));
  auto& states = Listen(EventName::NET_DRAWALBALANCE_STATE);
  // A negative amount must be stopped before it is sent: taking -100 off a balance of 5 would
  // raise it to 105.
  Net().WithDrawBalance(-100, PayType::PayPal, RedeemType::Permanent, "zada@example.com");
  Net().WithDrawBalance(0, PayType::PayPal, RedeemType::Permanent, "zada@example.com");
  // Looked at before any pumping, so a request started by either call would still be counted.
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(Player().Balance(), 5);
}

}  // namespace
