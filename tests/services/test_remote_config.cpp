// Remote configuration against the development server, and the once-only vibration rule.
#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/MainThreadQueue.h"
#include "services/remoteconfig/FirebaseRemoteConfig.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "support/DevServer.h"
#include "support/TinyHttpServer.h"
#include "test_analytics_support.h"

namespace {

// Counts each raise of the remote-settings event in one counter that the tests share with the
// start helper. A test sets a URL through that helper, which begins a new run and returns once the
// counter has grown, so the assertions after it see a finished attempt. Stored values carry over
// between runs inside one test.
class RemoteConfigTest : public zqtest::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    EventManager::Instance().RegisterEvent(
        EventName::REMOTESETTING_CALLBACK, EventDelegateCallback::Bind(this, "count", [this](EventInfo&) { ++raised; }));
  }
  void TearDown() override {
    // Removal binds a second delegate with the same target and name; its empty body only fills the
    // parameter. It has to happen while the fixture lives, because the registered handler captures
    // this.
    EventManager::Instance().RemoveEvent(EventName::REMOTESETTING_CALLBACK,
                                         EventDelegateCallback::Bind(this, "count", [](EventInfo&) {}));
    ServicesFixture::TearDown();
  }

  // A fresh singleton (as in a new run) pointed at `url`, started and waited for.
  FirebaseRemoteConfig& StartAndWait(const std::string& url) {
    engine::Settings::Override("remote_config_url", url);
    auto& config = NewRemoteConfig();
    // Taken before the start, so a raise from inside Initialization counts too: with 1 raise so
    // far, the wait ends at 2.
    const int before = raised;
    config.Initialization();
    // EXPECT rather than ASSERT, since gtest's fatal checks need a function returning void.
    EXPECT_TRUE(test::PumpUntil([&] { return raised > before; })) << url;
    return config;
  }

  int raised = 0;
};

TEST_F(RemoteConfigTest, BeforeStartingVibrationDefaultsOnAndNothingIsOffered) {
  auto& config = FirebaseRemoteConfig::Instance();
  EXPECT_FALSE(config.IsInit);
  EXPECT_TRUE(config.IsVibrate());
  // Empty means no value yet, which callers can tell apart from the default of true that IsVibrate
  // falls back to.
  EXPECT_EQ(config.GetVibrate(), std::nullopt);
  EXPECT_STREQ(FirebaseRemoteConfig::config_vibrate, "qmr_config_vibrate");
}

TEST_F(RemoteConfigTest, AFetchedValueIsActiveWhenTheEventIsRaised) {
  // False is the opposite of the default, so reading it proves that the fetched value was used.
  test::DevServer server({"--vibrate", "false"});
  ASSERT_TRUE(server.Running()) << server.Error();
  std::optional<bool> seenInListener;
  EventManager::Instance().RegisterEvent(EventName::REMOTESETTING_CALLBACK,
                                         EventDelegateCallback::Bind(this, "peek", [&](EventInfo&) {
                                           seenInListener = FirebaseRemoteConfig::Instance().GetVibrate();
                                         }));
  auto& config = StartAndWait(server.Url("/remote-config"));
  // The listener writes to a local by reference, so it must be gone before this test returns.
  EventManager::Instance().RemoveEvent(EventName::REMOTESETTING_CALLBACK,
                                       EventDelegateCallback::Bind(this, "peek", [](EventInfo&) {}));
  EXPECT_EQ(raised, 1);
  // An empty optional does not equal false, so this also fails if the listener never ran.
  EXPECT_EQ(seenInListener, false);
  EXPECT_FALSE(config.IsVibrate());
}

TEST_F(RemoteConfigTest, AFailedFetchStillRaisesTheEventAndAnswersTheDefault) {
  test::DevServer server({"--fail-first", "5"});
  ASSERT_TRUE(server.Running()) << server.Error();
  for (const std::string& url : {server.Url("/remote-config"), std::string(), server.Url("/no-such-document")}) {
    const int before = raised;
    auto& config = StartAndWait(url);
    // The helper only waits for at least one raise; the exact count also rejects a double one.
    EXPECT_EQ(raised, before + 1) << url;
    EXPECT_EQ(config.GetVibrate(), true) << url;
  }
}

TEST_F(RemoteConfigTest, ValuesActivatedInAnEarlierRunAnswerWhenTheNextFetchFails) {
  {
    test::DevServer server({"--vibrate", "false"});
    ASSERT_TRUE(server.Running()) << server.Error();
    // The server stops at the end of this block, leaving only what this run stored to supply false
    // below.
    EXPECT_FALSE(StartAndWait(server.Url("/remote-config")).IsVibrate());
  }
  engine::Settings::Override("network_reachable", false);
  EXPECT_EQ(StartAndWait("http://127.0.0.1:9/remote-config").GetVibrate(), false);
}

// The player data module applies the remote value through its seam, once, never over the player.
TEST_F(RemoteConfigTest, TheRemoteVibrationIsAppliedOnceAndNeverOverThePlayersChoice) {
  test::DevServer server;  // serves "qmr_config_vibrate": true
  ASSERT_TRUE(server.Running()) << server.Error();
  auto& player = PlayerDataModule::Instance();
  ASSERT_FALSE(player.VibrateState());  // a fresh install starts without vibration

  StartAndWait(server.Url("/remote-config"));
  EXPECT_TRUE(player.VibrateState());
  EXPECT_FALSE(GameDefine::IsRemoteChangeVibration());

  player.SetVibrateState(false);
  StartAndWait(server.Url("/remote-config"));
  EXPECT_FALSE(player.VibrateState());
}

TEST_F(RemoteConfigTest, APlayersChoiceBeforeTheFirstFetchIsKept) {
  test::DevServer server({"--vibrate", "true"});
  ASSERT_TRUE(server.Running()) << server.Error();
  auto& player = PlayerDataModule::Instance();
  // A fresh install already reads false, so the value does not change here; the call itself has to
  // count as the choice.
  player.SetVibrateState(false);
  StartAndWait(server.Url("/remote-config"));
  EXPECT_FALSE(player.VibrateState());
}

TEST_F(RemoteConfigTest, WithoutNetworkTheFirstAttemptAppliesTheDefault) {
  engine::Settings::Override("network_reachable", false);
  auto& player = PlayerDataModule::Instance();
  StartAndWait("http://127.0.0.1:9/remote-config");
  // The setting starts false, so true shows that the default was applied although nothing was
  // fetched.
  EXPECT_TRUE(player.VibrateState());
}

// Hostile answers are refused like a failed fetch: the defaults answer and nothing crashes.
TEST_F(RemoteConfigTest, AnAnswerNestedWithoutBoundIsRefused) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // Both put a readable false ahead of the nesting, so a reader keeping what it parsed before
  // giving up would answer false. The first closes all its 200000 brackets, the second breaks off
  // unclosed.
  const std::string answers[] = {
      R"({"qmr_config_vibrate":"false","x":)" + deep + "}",
      R"({"qmr_config_vibrate":"false","x":)" + std::string(200000, '{'),
  };
  for (const std::string& answer : answers) {
    test::TinyHttpServer server([&](const test::TinyRequest&) { return test::TinyResponse{200, {}, answer}; });
    ASSERT_TRUE(server.Running());
    auto& config = StartAndWait(server.Url("/remote-config"));
    // Shows the answer was really delivered, so the default below comes from refusing the body.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(config.GetVibrate(), true);
  }
}

// The fetch is held to the same address rule as the cash server's requests, on every hop.
TEST_F(RemoteConfigTest, PlainHttpOffTheMachineIsNeverFetched) {
  test::TinyHttpServer elsewhere(
      [](const test::TinyRequest&) { return test::TinyResponse{200, {}, R"({"qmr_config_vibrate":"false"})"}; },
      "127.0.0.2");
  ASSERT_TRUE(elsewhere.Running());
  test::TinyHttpServer redirecting(
      [&](const test::TinyRequest&) { return test::TinyHttpServer::Redirect(elsewhere.Url("/remote-config")); });
  ASSERT_TRUE(redirecting.Running());
  for (const std::string& url : {elsewhere.Url("/remote-config"), redirecting.Url("/remote-config")}) {
    EXPECT_EQ(StartAndWait(url).GetVibrate(), true) << url;
  }
  // The first hop is allowed and made once; only the redirect's target is refused.
  EXPECT_EQ(redirecting.Requests(), 1);
  // The default alone would not prove this, as an answer fetched and then dropped would also give
  // true.
  EXPECT_EQ(elsewhere.Requests(), 0);
}

}  // namespace
