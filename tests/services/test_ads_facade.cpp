// The facade and the mediation implementation against a scripted SDK.
#include <gtest/gtest.h>

#include "core/Redact.h"
#include "support/LogCapture.h"
#include "support/AdsTestFixture.h"

namespace {

using Journal = std::vector<std::string>;

class AdsFacadeTest : public AdsTestFixture {};

TEST_F(AdsFacadeTest, StartUpInitialisesTheSdkThenSetsUpTheFourFormatsInOrder) {
  CreateAdsOnFakeSdk();
  std::vector<std::string> names;
  for (auto& c : fake_->calls) names.push_back(c.name);
  // The whole list is compared, so an added, missing or reordered call fails the test. The loads
  // and views come after InitializeSdk, and the banner's background is set once the banner exists.
  EXPECT_EQ(names, (std::vector<std::string>{"SetVerboseLogging", "SetSdkKey", "InitializeSdk", "LoadInterstitial",
                                             "LoadRewardedAd", "CreateBanner", "BannerBackground:clear",
                                             "CreateMRec"}));
  // The implementation is a component on the facade's own object, which is why destroying that one
  // object clears both instances.
  EXPECT_EQ(AdsImpl::Instance, AdsWrapper::Instance->gameObject()->GetComponent<ALAdsImpl>());
}

TEST_F(AdsFacadeTest, FacadeAndImplementationInstancesAreClearedWithTheirObject) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  EXPECT_EQ(AdsWrapper::Instance, ads);
  engine::GameObject::Destroy(ads->gameObject());
  Frames(1);
  EXPECT_EQ(AdsWrapper::Instance, nullptr);
  EXPECT_EQ(AdsImpl::Instance, nullptr);
}

// ---- load back-off ----

struct BackOffCase {
  const char* format;
  const char* loadCall;
};
// GoogleTest finds this function by its name and signature and uses it to print the parameter;
// without it, failures would show raw bytes.
void PrintTo(const BackOffCase& c, std::ostream* os) { *os << c.format; }

// Runs the same back-off checks for both full-screen formats. The parameter picks which event set
// is fired and which load call is counted.
class AdsBackOffTest : public AdsTestFixture, public ::testing::WithParamInterface<BackOffCase> {
 protected:
  void FailLoad() {
    if (std::string(GetParam().format) == "interstitial")
      fake_->Interstitial.OnAdLoadFailedEvent("unit", 204);
    else
      fake_->Rewarded.OnAdLoadFailedEvent("unit", 204);
  }
  void Load() {
    if (std::string(GetParam().format) == "interstitial")
      fake_->Interstitial.OnAdLoadedEvent("unit");
    else
      fake_->Rewarded.OnAdLoadedEvent("unit");
  }
  // Fails the pending load and checks the next request comes exactly `delay` seconds later.
  void ExpectRetryAfter(double delay) {
    // Counts relative to the calls already made, so the helper can run many times in one test.
    const size_t before = fake_->Count(GetParam().loadCall);
    const double failedAt = engine::Time::time();
    FailLoad();
    // At 60 frames a second a delay of 2 s gives 118 frames with no retry allowed, and the three
    // frames below extend that to 121. The retry must therefore land within a frame or so of the
    // 120th.
    Frames(static_cast<int>(delay * 60) - 2);
    // A fatal assertion leaves only this helper, not the test that called it, so the following
    // delays would still be tried.
    ASSERT_EQ(fake_->Count(GetParam().loadCall), before) << "retried before " << delay << " s";
    Frames(3);
    ASSERT_EQ(fake_->Count(GetParam().loadCall), before + 1) << "no retry after " << delay << " s";
    EXPECT_NEAR(fake_->Times(GetParam().loadCall).back() - failedAt, delay, 1.5 / 60);
  }
};

TEST_P(AdsBackOffTest, ConsecutiveFailuresDoubleTheWaitUpToAMinuteAndALoadResetsIt) {
  CreateAdsOnFakeSdk();
  // Each failure follows the retry of the one before, so the attempt count keeps growing: the wait
  // doubles up to 64 s and then stays there.
  for (double delay : {2, 4, 8, 16, 32, 64, 64, 64}) ExpectRetryAfter(delay);
  // A successful load puts the count back to zero, so the next failure waits 2 s again; the 4 s
  // after it shows that doubling starts anew.
  Load();
  ExpectRetryAfter(2);
  ExpectRetryAfter(4);
}

INSTANTIATE_TEST_SUITE_P(Formats, AdsBackOffTest,
                         ::testing::Values(BackOffCase{"interstitial", "LoadInterstitial"},
                                           BackOffCase{"rewarded", "LoadRewardedAd"}),
                         [](const auto& info) { return std::string(info.param.format); });

TEST(AdsRetryDelay, IsTwoToTheAttemptCappedAtSixtyFourSeconds) {
  // Attempts count from 1. Six gives 2^6 = 64, the cap, and the attempt of 1000000 checks that the
  // cap holds where the plain power would be far out of range.
  const std::pair<int32_t, double> cases[] = {{1, 2}, {2, 4}, {3, 8}, {5, 32}, {6, 64}, {7, 64}, {1000000, 64}};
  for (auto [attempt, seconds] : cases) EXPECT_EQ(ALAdsImpl::RetryDelay(attempt), seconds) << attempt;
}

TEST_F(AdsFacadeTest, ARequestWhileAnAdIsReadyDoesNotLoadAgain) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  fake_->interstitialReady = true;
  fake_->Interstitial.OnAdLoadedEvent("unit");
  ads->RequestInterstitial();
  // The single call is the one made at start-up; the request above added none.
  EXPECT_EQ(fake_->Count("LoadInterstitial"), 1u);
}

// ---- ShowInter without an ad ----

struct NoAdCase {
  // Every case built from this struct sets one obstacle and leaves the other three conditions
  // favourable, so a failure points at a single check in ShowInter.
  const char* name;
  bool removeAd;
  bool enabled;
  bool initialised;
  bool loaded;
};

class AdsNoInterstitialTest : public AdsTestFixture, public ::testing::WithParamInterface<NoAdCase> {};

TEST_P(AdsNoInterstitialTest, CloseCallbackRunsBeforeShowInterReturnsFalse) {
  const NoAdCase& c = GetParam();
  // The settings are in place before the facade is created, because they decide how it starts up.
  engine::Settings::Override("ads_enabled", c.enabled);
  engine::Settings::Override("ads_remove_ad", c.removeAd);
  UseFakeSdk();
  AdsWrapper* ads = CreateAds();
  Frames(1);
  // fake_ may be null here, so each use of it in this test is guarded.
  if (fake_ && c.initialised) fake_->CompleteInit();
  if (fake_) fake_->interstitialReady = c.loaded;

  int closed = 0;
  EXPECT_FALSE(ads->ShowInter("Level_Complete", [&] { ++closed; }));
  // No frame is stepped between the call and this check, so the callback has to run inside
  // ShowInter. A game flow waiting on it goes on at once when there is no ad.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads->ShowInter("Level_Complete", nullptr));  // no callback is fine too
  // Longer than the one-second close delay, so a second, delayed run of the callback would be
  // noticed.
  Seconds(2);
  EXPECT_EQ(closed, 1);
  if (fake_) EXPECT_EQ(fake_->Count("ShowInterstitial:Level_Complete"), 0u);
  EXPECT_EQ(JournalCount("adShow:true"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Conditions, AdsNoInterstitialTest,
                         ::testing::Values(NoAdCase{"RemovedAds", true, true, true, true},
                                           NoAdCase{"AdsSwitchedOff", false, false, true, true},
                                           NoAdCase{"SdkNotInitialised", false, true, false, true},
                                           NoAdCase{"NothingLoaded", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFacadeTest, WithAdsSwitchedOffThereIsNoImplementationAndEverythingIsQuiet) {
  engine::Settings::Override("ads_enabled", false);
  AdsWrapper* ads = CreateAds();
  Frames(1);
  // With no implementation component the facade has nothing to forward to, so each of its calls
  // below must cope with that and do nothing.
  EXPECT_EQ(ads->gameObject()->GetComponent<ALAdsImpl>(), nullptr);
  EXPECT_EQ(AdsImpl::Instance, nullptr);
  EXPECT_FALSE(ads->IsInterstitialAdReady());
  EXPECT_FALSE(ads->IsRewardAdReady());
  EXPECT_FALSE(ads->IsMRecReady());
  bool called = false;
  ads->ShowVideo([&](bool) { called = true; }, [&] { called = true; }, "IAP_Store");
  ads->ShowBanner(true);
  ads->ShowMRec(true);
  ads->RemoveAds();
  ads->OnConsentUpdate(true);
  // ShowVideo stays silent without an ad, whereas ShowInter runs its close callback.
  EXPECT_FALSE(called);
}

// ---- interstitial close callback ----

TEST_F(AdsFacadeTest, AnInterstitialThatFailsToDisplayNeverRunsItsCloseCallback) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  fake_->interstitialReady = true;
  int closed = 0;
  EXPECT_TRUE(ads->ShowInter("Level_Complete", [&] { ++closed; }));
  EXPECT_EQ(closed, 0);
  // Taken after the show, so that only a load caused by the failure is counted.
  const size_t loads = fake_->Count("LoadInterstitial");
  // Drops the "adShow:true" entry and leaves only what the failure itself produces.
  journal.clear();
  fake_->Interstitial.OnAdDisplayFailedEvent("unit", -4205);
  // Here the seam hears of the failure before the bus does; for rewarded videos the order is the
  // other way round.
  EXPECT_EQ(journal, (Journal{"adShow:false", AdsWrapper::ADS_INTERSTITAL_SHOW_FAIL}));
  EXPECT_EQ(fake_->Count("LoadInterstitial"), loads + 1);  // asks for the next one at once
  // Well past the one-second close delay. A caller that waits for this callback gets nothing when
  // the display fails, although ShowInter returned true.
  Seconds(5);
  EXPECT_EQ(closed, 0);
}

TEST_F(AdsFacadeTest, AHiddenInterstitialRunsItsCloseCallbackOneSecondLater) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  fake_->interstitialReady = true;
  int closed = 0;
  ASSERT_TRUE(ads->ShowInter("Level_Complete", [&] { ++closed; }));
  fake_->Interstitial.OnAdDisplayedEvent("unit");
  // The ad stays up longer than the delay itself, which shows that the second is counted from the
  // hidden event and not from the display.
  Seconds(3);
  fake_->Interstitial.OnAdHiddenEvent("unit");
  EXPECT_EQ(closed, 0);
  // Checks at 0.9 s and 1.1 s bracket the one-second delay.
  Seconds(0.9);
  EXPECT_EQ(closed, 0);
  Seconds(0.2);
  EXPECT_EQ(closed, 1);
  // Waits on to show that the callback runs once and is not repeated.
  Seconds(3);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsFacadeTest, EachHiddenInterstitialRunsItsOwnCloseCallbackEvenWhenTheNextOneStartsWithinTheSecond) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  std::vector<std::string> closed;
  fake_->interstitialReady = true;
  ASSERT_TRUE(ads->ShowInter("Level_Complete", [&] { closed.push_back("first"); }));
  fake_->Interstitial.OnAdHiddenEvent("unit");
  // The second show falls inside the first ad's one-second wait. If the pending callback were
  // looked up only when the wait ended, the second one would have replaced it and "second" would
  // run too early.
  Seconds(0.5);
  fake_->interstitialReady = true;
  ASSERT_TRUE(ads->ShowInter("Level_Start", [&] { closed.push_back("second"); }));
  // Reaches 1.1 s after the first ad was hidden. The second ad is still up, so its callback must
  // not have run.
  Seconds(0.6);
  EXPECT_EQ(closed, (std::vector<std::string>{"first"}));
  fake_->Interstitial.OnAdHiddenEvent("unit");
  Seconds(1.1);
  EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
}

// ---- rewarded videos ----

TEST_F(AdsFacadeTest, ShowVideoWithoutAVideoRunsNeitherCallback) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  bool called = false;
  ads->ShowVideo([&](bool) { called = true; }, [&] { called = true; }, "IAP_Store");
  Seconds(2);
  // Neither callback tells the caller that nothing was shown, so callers need to check
  // IsRewardAdReady first.
  EXPECT_FALSE(called);
  EXPECT_EQ(fake_->Count("ShowRewardedAd:IAP_Store"), 0u);
}

TEST_F(AdsFacadeTest, RemovedAdsSilenceBannerMRecAndInterstitialsButRewardedVideosStillPlay) {
  engine::Settings::Override("ads_remove_ad", true);
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  fake_->interstitialReady = true;
  fake_->rewardedReady = true;
  // The count after start-up is the baseline; the request below must not raise it once ads are
  // removed.
  const size_t loads = fake_->Count("LoadInterstitial");

  EXPECT_TRUE(ads->IsInterstitialAdReady());  // readiness is the SDK's, removal or not
  ads->RequestInterstitial();
  ads->ShowBanner(true);
  ads->ShowMRec(true);
  EXPECT_FALSE(ads->ShowInter("Level_Complete"));
  EXPECT_EQ(fake_->Count("LoadInterstitial"), loads);
  EXPECT_EQ(fake_->Count("ShowBanner"), 0u);
  EXPECT_EQ(fake_->Count("ShowMRec"), 0u);
  EXPECT_EQ(fake_->Count("ShowInterstitial:Level_Complete"), 0u);

  std::vector<bool> rewards;
  int closed = 0;
  ASSERT_TRUE(ads->IsRewardAdReady());
  ads->ShowVideo([&](bool r) { rewards.push_back(r); }, [&] { ++closed; }, "Piggy_Bank");
  // Removal blocks the interstitial even though the SDK reports it ready, but the rewarded video
  // still goes through to the SDK with its placement.
  EXPECT_EQ(fake_->Count("ShowRewardedAd:Piggy_Bank"), 1u);
  fake_->Rewarded.OnAdDisplayedEvent("unit");
  fake_->Rewarded.OnAdReceivedRewardEvent("unit");
  fake_->Rewarded.OnAdHiddenEvent("unit");
  EXPECT_EQ(rewards, (std::vector<bool>{true}));
  // No time is stepped after the hidden event, so the reward and the close callback both run
  // inside the SDK's events.
  EXPECT_EQ(closed, 1);
}

// ---- counters ----

struct CounterCase {
  const char* name;
  std::vector<const char*> events;  // what the SDK reports after the show
  // The totals expected at the end, both in memory and in the stored preferences.
  int interstitials;
  int videos;
};

class AdsCounterTest : public AdsTestFixture, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(AdsCounterTest, CountersGrowOnlyWhenTheSdkReportsAnAdDisplayed) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  bool rewarded = false;
  // The list holds C strings, so each pass builds a std::string; that makes the comparisons below
  // compare text and not pointers.
  for (const std::string e : GetParam().events) {
    // Interstitial sequences have no show step of their own: the first "inter" event triggers the
    // show before the event is reported.
    if (e.rfind("inter", 0) == 0 && !fake_->interstitialReady) {
      fake_->interstitialReady = true;
      ads->ShowInter("Level_Complete");
    }
    // Videos have an explicit "video-show" step, which lets a sequence such as TwoVideos ask for
    // more than one show.
    if (e.rfind("video", 0) == 0 && !fake_->rewardedReady && e == "video-show") {
      fake_->rewardedReady = true;
      ads->ShowVideo([&](bool) { rewarded = true; }, nullptr, "Lucky_Spin");
    }
    if (e == "inter-displayed") fake_->Interstitial.OnAdDisplayedEvent("unit");
    if (e == "inter-failed") fake_->Interstitial.OnAdDisplayFailedEvent("unit", -1);
    if (e == "inter-hidden") fake_->Interstitial.OnAdHiddenEvent("unit");
    if (e == "video-displayed") fake_->Rewarded.OnAdDisplayedEvent("unit");
    if (e == "video-failed") fake_->Rewarded.OnAdDisplayFailedEvent("unit", -1);
    if (e == "video-hidden") fake_->Rewarded.OnAdHiddenEvent("unit");
  }
  // Lets the delayed interstitial close run out before the counters are read.
  Seconds(1.5);
  EXPECT_EQ(AdsWrapper::ShowInterstitialAdNum(), GetParam().interstitials);
  EXPECT_EQ(AdsWrapper::ShowVideoAdNum(), GetParam().videos);
  // The counters are also kept in preferences, and both copies must agree.
  EXPECT_EQ(engine::Preferences::GetInt("ShowInterstitialAdNum", 0), GetParam().interstitials);
  EXPECT_EQ(engine::Preferences::GetInt("ShowVideoAdNum", 0), GetParam().videos);
  EXPECT_FALSE(rewarded);  // none of these cases earned the reward
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, AdsCounterTest,
    ::testing::Values(
        CounterCase{"InterstitialShownAndClosed", {"inter-displayed", "inter-hidden"}, 1, 0},
        CounterCase{"InterstitialFailedToDisplay", {"inter-failed"}, 0, 0},
        CounterCase{"VideoClosedBeforeItsReward", {"video-show", "video-displayed", "video-hidden"}, 0, 1},
        CounterCase{"VideoFailedToDisplay", {"video-show", "video-failed"}, 0, 0},
        CounterCase{"TwoVideos", {"video-show", "video-displayed", "video-hidden", "video-show", "video-displayed"},
                    0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the bus and the seams, in order ----

TEST_F(AdsFacadeTest, InterstitialEventsReachTheBusAndSeamsInOrder) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  bool closed = false;
  // Start-up entries are dropped so that the journal can be compared as a whole.
  journal.clear();
  fake_->Interstitial.OnAdLoadFailedEvent("unit", 204);
  fake_->interstitialReady = true;
  fake_->Interstitial.OnAdLoadedEvent("unit");
  // The callback writes to the same journal as the bus and the seams, which fixes its place in the
  // order and not just the fact that it ran.
  ASSERT_TRUE(ads->ShowInter("Level_Complete", [&] {
    closed = true;
    journal.push_back("closeCallback");
  }));
  fake_->Interstitial.OnAdDisplayedEvent("unit");
  fake_->Interstitial.OnAdClickedEvent("unit");
  fake_->Interstitial.OnAdHiddenEvent("unit");
  Seconds(1.1);
  EXPECT_TRUE(closed);
  // The attribution view is reported when the ad is hidden, not when it opens, and the close
  // callback comes last, after its one-second wait. A click reaches analytics before attribution
  // here.
  EXPECT_EQ(journal, (Journal{AdsWrapper::ADS_INTERSTITAL_LOAD_FAIL, AdsWrapper::ADS_INTERSTITAL_LOAD_READY,
                              "adShow:true", AdsWrapper::ADS_INTERSTITAL_OPEN, "analytics:AdClick",
                              "attribution:click", AdsWrapper::ADS_INTERSTITAL_CLOSE, "attribution:view",
                              "analytics:AdView", "closeCallback"}));
  EXPECT_EQ(fake_->Count("ShowInterstitial:Level_Complete"), 1u);
}

TEST_F(AdsFacadeTest, RewardedEventsReachTheBusAndSeamsInOrder) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  journal.clear();
  fake_->Rewarded.OnAdLoadFailedEvent("unit", 204);  // no bus event for this one
  fake_->rewardedReady = true;
  fake_->Rewarded.OnAdLoadedEvent("unit");
  ads->ShowVideo([&](bool r) { journal.push_back(r ? "reward:true" : "reward:false"); },
                 [&] { journal.push_back("closeCallback"); }, "IAP_Store");
  fake_->Rewarded.OnAdDisplayedEvent("unit");
  fake_->Rewarded.OnAdClickedEvent("unit");
  fake_->Rewarded.OnAdReceivedRewardEvent("unit");
  // Taken just before the hidden event to show that closing a video requests the next one at once.
  const size_t loads = fake_->Count("LoadRewardedAd");
  fake_->Rewarded.OnAdHiddenEvent("unit");
  EXPECT_EQ(fake_->Count("LoadRewardedAd"), loads + 1);
  // The reward entry comes before the close entries, so a caller knows the outcome by the time its
  // close callback runs. Clicks reach attribution before analytics, the reverse of the
  // interstitial's order.
  EXPECT_EQ(journal, (Journal{AdsWrapper::ADS_VIDEO_LOAD_READY, "adShow:true", AdsWrapper::ADS_REWARD_OPEN,
                              "attribution:click", "analytics:AdClick", "reward:true", "attribution:view",
                              "analytics:AdView", AdsWrapper::ADS_REWARD_CLOSE, "closeCallback"}));

  journal.clear();
  fake_->rewardedReady = true;
  ads->ShowVideo([&](bool) { journal.push_back("reward"); }, [&] { journal.push_back("closeCallback"); },
                 "IAP_Store");
  fake_->Rewarded.OnAdDisplayFailedEvent("unit", -1);
  // A failed display runs neither callback, and "adShow:true" stands in the journal before
  // "adShow:false" because the show is reported before the outcome is known.
  EXPECT_EQ(journal, (Journal{"adShow:true", AdsWrapper::ADS_REWARD_SHOW_FAIL, "adShow:false"}));
}

TEST_F(AdsFacadeTest, MRecIsReadyAfterALoadUntilItIsShownOrFails) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  EXPECT_FALSE(ads->IsMRecReady());
  fake_->MRec.OnAdLoadedEvent("unit");
  EXPECT_TRUE(ads->IsMRecReady());
  ads->ShowMRec(true);
  EXPECT_FALSE(ads->IsMRecReady());
  EXPECT_EQ(fake_->Count("ShowMRec"), 1u);
  // Makes the ad ready again first, so the failed load that follows is seen to clear the flag and
  // not merely to leave it unset.
  fake_->MRec.OnAdLoadedEvent("unit");
  fake_->MRec.OnAdLoadFailedEvent("unit", 204);
  EXPECT_FALSE(ads->IsMRecReady());
  ads->ShowMRec(false);
  ads->ShowBanner(true);
  ads->ShowBanner(false);
  ads->RemoveAds();
  // Each count of one also shows that RemoveAds destroys both views without hiding either of them
  // a second time.
  for (const char* call : {"HideMRec", "ShowBanner", "HideBanner", "DestroyBanner", "DestroyMRec"})
    EXPECT_EQ(fake_->Count(call), 1u) << call;
}

TEST_F(AdsFacadeTest, ConsentIsHandedToTheSdk) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  ads->OnConsentUpdate(false);
  ads->OnConsentUpdate(true);
  // The digit is the consent value, and both answers arrive: a later change of consent reaches the
  // SDK too.
  EXPECT_EQ(fake_->Count("Consent:0"), 1u);
  EXPECT_EQ(fake_->Count("Consent:1"), 1u);
}

// ---- advertising id and the allow-list ----

TEST_F(AdsFacadeTest, AnAllowListedDeviceGetsTheCashFeaturesOnTheRunThatFirstStoresItsId) {
  // The override has to precede the facade, which asks the device for the id as part of its start.
  engine::Settings::Override("advertising_id", kAllowedId);
  UseFakeSdk();
  AdsWrapper* ads = CreateAds();
  EXPECT_FALSE(engine::Preferences::HasKey("AD_ID"));  // the device answers in a later frame
  Frames(2);
  EXPECT_EQ(engine::Preferences::GetString("AD_ID"), kAllowedId);
  // The id is stored and checked against the list in the same step, so the player doesn't have to
  // restart to get the cash features.
  EXPECT_EQ(engine::Preferences::GetInt("ShowBalance", 0), 1);
  EXPECT_EQ(ads->GetAdvertiserId(), std::optional<std::string>(kAllowedId));
}

TEST_F(AdsFacadeTest, TheIdLinesOfTheLogHoldOnlyFingerprints) {
  for (const char* advertisingId : {"11111111-2222-4333-8444-555555555555", ""}) {
    // Forgetting the stored id makes each pass a first run; otherwise the second would keep the id
    // stored by the first.
    engine::Preferences::DeleteKey("AD_ID");
    engine::Settings::Override("advertising_id", advertisingId);
    // Set up before the facade so that its start-up lines are captured, and inside the loop so
    // that each pass looks only at its own lines.
    LogCapture log;
    AdsWrapper* ads = CreateAdsOnFakeSdk();
    Frames(2);
    const std::string stored = engine::Preferences::GetString("AD_ID");
    // The search below needs a real id: find reports an empty string at position 0 of any line,
    // which would fail every one of them.
    ASSERT_FALSE(stored.empty());
    EXPECT_TRUE(log.Contains("AdsWrapper deviceId " + Redact::Id(stored))) << advertisingId;
    // The full id may not appear in any captured line, not only in the one that carries the
    // fingerprint.
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(stored), std::string::npos) << line;
    engine::GameObject::Destroy(ads->gameObject());
    Frames(1);
  }
}

TEST_F(AdsFacadeTest, LaterRunsNeverTestTheAllowListAgain) {
  // An id that is already stored marks this as a later run, so the allow-listed id that the device
  // would now give is neither tested nor stored.
  engine::Preferences::SetString("AD_ID", "stored-before");
  engine::Settings::Override("advertising_id", kAllowedId);
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  Frames(3);
  EXPECT_FALSE(engine::Preferences::HasKey("ShowBalance"));
  EXPECT_EQ(ads->GetAdvertiserId(), std::optional<std::string>("stored-before"));
}

TEST_F(AdsFacadeTest, AnIdOffTheListStoresItWithoutCash) {
  AdsWrapper* ads = CreateAdsOnFakeSdk();
  Frames(2);
  EXPECT_EQ(engine::Preferences::GetString("AD_ID"), "11111111-2222-4333-8444-555555555555");
  // The key is absent, not set to 0, so code reading it gets its own default.
  EXPECT_FALSE(engine::Preferences::HasKey("ShowBalance"));
  EXPECT_EQ(ads->GetAdvertiserId(), std::optional<std::string>("11111111-2222-4333-8444-555555555555"));
}

TEST_F(AdsFacadeTest, AnEmptyAdvertisingIdStoresTheDeviceIdAndNeverMatchesTheList) {
  engine::Settings::Override("advertising_id", "");
  engine::Settings::Override("cash_allow_list", nlohmann::json::array({kAllowedId, ""}));
  CreateAdsOnFakeSdk();
  Frames(2);
  // The device id is stored in place of the missing advertising id, but this fallback doesn't
  // grant the cash features.
  EXPECT_EQ(engine::Preferences::GetString("AD_ID"), kDeviceId);
  EXPECT_FALSE(engine::Preferences::HasKey("ShowBalance"));
}

TEST_F(AdsFacadeTest, GetAdvertiserIdAnswersNoneUntilTheDeviceHasAnswered) {
  UseFakeSdk();
  AdsWrapper* ads = CreateAds();
  EXPECT_EQ(ads->GetAdvertiserId(), std::nullopt);
  // Asking twice shows that the question itself doesn't produce an id; only the device's answer in
  // a later frame does. Callers should treat nullopt as "not known yet" and ask again.
  EXPECT_EQ(ads->GetAdvertiserId(), std::nullopt);
  Frames(2);
  EXPECT_TRUE(ads->GetAdvertiserId().has_value());
}

}  // namespace
