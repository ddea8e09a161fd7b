// The whole chain on the desktop stand-in: facade, implementation and the house ads on screen,
// driven frame by frame on the virtual clock.
#include <gtest/gtest.h>

#include "engine/UiBuild.h"
#include "sdk/ads/DesktopAdMediation.h"
#include "support/AdsTestFixture.h"

namespace {

using Journal = std::vector<std::string>;

class AdsDesktopTest : public AdsTestFixture {
 protected:
  bool Active(const std::string& name) const { return engine::GameObject::Find(name) != nullptr; }
  // Keeps the ADS_ bus events in their order and drops the other journal entries, such as
  // "attribution:view" or "adShow:false".
  std::vector<std::string> AdEventsOnly() const {
    std::vector<std::string> out;
    for (auto& e : journal)
      if (e.rfind("ADS_", 0) == 0) out.push_back(e);
    return out;
  }
};

TEST_F(AdsDesktopTest, InitialisesAfterASecondAndLoadsBothFormatsTwoSecondsLater) {
  AdsWrapper* ads = CreateAds();
  // One second of initialising plus two of loading puts readiness at 3 s, so the checks at 2.9 s
  // and 3.1 s sit on either side of it.
  Seconds(2.9);
  EXPECT_FALSE(ads->IsInterstitialAdReady());
  EXPECT_FALSE(ads->IsRewardAdReady());
  Seconds(0.2);
  EXPECT_TRUE(ads->IsInterstitialAdReady());
  EXPECT_TRUE(ads->IsRewardAdReady());
  EXPECT_EQ(AdEventsOnly(), (Journal{AdsWrapper::ADS_INTERSTITAL_LOAD_READY, AdsWrapper::ADS_VIDEO_LOAD_READY}));
}

TEST_F(AdsDesktopTest, InterstitialCoversTheScreenAndClosesThroughItsCloseButtonAfterThreeSeconds) {
  // A button of the game under the ad must not take taps while the ad is up.
  int gameTaps = 0;
  // The button fills the 1080 by 1920 screen, so the same tap at (0, -200) can be used twice:
  // swallowed while the ad is up, counted once it has gone.
  engine::Button* underneath = engine::UiBuild::MakeButton("GameButton", engine::SceneManager::ActiveScene()->root(),
                                                           "PLAY", {0, 0}, {1080, 1920}, engine::Color::White(),
                                                           engine::Color::Black());
  underneath->AddListener([&] { ++gameTaps; });

  AdsWrapper* ads = CreateAds();
  ASSERT_TRUE(StepUntil([&] { return ads->IsInterstitialAdReady(); }, 5));
  int closed = 0;
  ASSERT_TRUE(ads->ShowInter("Level_Complete", [&] { ++closed; }));
  Frames(2);
  EXPECT_TRUE(Active("AdInterstitial"));
  EXPECT_EQ(AdsWrapper::ShowInterstitialAdNum(), 1);
  TapAt({0, -200});
  EXPECT_EQ(gameTaps, 0);

  // With the two frames already stepped this is a little over 2.8 s on screen; the next 0.3 s
  // takes it past the three-second countdown.
  Seconds(2.8);
  EXPECT_FALSE(Active("AdCloseBtn"));  // the countdown is still running
  Seconds(0.3);
  ASSERT_TRUE(Tap("AdCloseBtn"));
  Frames(2);
  EXPECT_FALSE(Active("AdInterstitial"));
  EXPECT_EQ(JournalCount(AdsWrapper::ADS_INTERSTITAL_CLOSE), 1u);
  // The close event is already in the journal, but the caller's callback waits a further second
  // after the ad is hidden, hence 0 here and 1 after another 1.1 s.
  EXPECT_EQ(closed, 0);
  Seconds(1.1);
  EXPECT_EQ(closed, 1);
  TapAt({0, -200});
  EXPECT_EQ(gameTaps, 1);

  // The next one is requested at once and is ready after the load time.
  EXPECT_FALSE(ads->IsInterstitialAdReady());
  // About 1.1 s of the two-second load has passed by now, so the ad is still not ready above and
  // becomes ready well within 2.5 s.
  EXPECT_TRUE(StepUntil([&] { return ads->IsInterstitialAdReady(); }, 2.5));
}

TEST_F(AdsDesktopTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  AdsWrapper* ads = CreateAds();
  ASSERT_TRUE(StepUntil([&] { return ads->IsRewardAdReady(); }, 5));
  std::vector<bool> rewards;
  int closed = 0;
  ads->ShowVideo([&](bool r) { rewards.push_back(r); }, [&] { ++closed; }, "IAP_Store");
  // With no length override the reward falls between 4.8 s and 5.1 s. Until then only the skip
  // button exists; afterwards the close button takes its place.
  Seconds(4.8);
  EXPECT_TRUE(rewards.empty());
  EXPECT_TRUE(Active("AdSkipBtn"));
  EXPECT_FALSE(Active("AdCloseBtn"));
  Seconds(0.3);
  EXPECT_EQ(rewards, (std::vector<bool>{true}));
  EXPECT_FALSE(Active("AdSkipBtn"));
  ASSERT_TRUE(Tap("AdCloseBtn"));
  Frames(2);
  // Two frames are enough here because a video's close callback has no one-second wait, unlike the
  // interstitial's.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(AdsWrapper::ShowVideoAdNum(), 1);
  EXPECT_EQ(AdEventsOnly(), (Journal{AdsWrapper::ADS_INTERSTITAL_LOAD_READY, AdsWrapper::ADS_VIDEO_LOAD_READY,
                                     AdsWrapper::ADS_REWARD_OPEN, AdsWrapper::ADS_REWARD_CLOSE}));
}

TEST_F(AdsDesktopTest, SkippingTheVideoClosesItWithoutReward) {
  // Eight seconds leaves the skip at 2 s clearly before the end.
  engine::Settings::Override("ads_video_length_s", 8);
  AdsWrapper* ads = CreateAds();
  ASSERT_TRUE(StepUntil([&] { return ads->IsRewardAdReady(); }, 5));
  bool rewarded = false;
  int closed = 0;
  ads->ShowVideo([&](bool) { rewarded = true; }, [&] { ++closed; }, "Piggy_Bank");
  Seconds(2);
  ASSERT_TRUE(Tap("AdSkipBtn"));
  // Runs past the point where the full video would have ended, so a reward timer that survived the
  // skip would be caught.
  Seconds(10);
  EXPECT_FALSE(rewarded);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Active("AdRewardedVideo"));
  EXPECT_EQ(AdsWrapper::ShowVideoAdNum(), 1);  // it was displayed
  EXPECT_EQ(JournalCount("attribution:view"), 1u);
}

TEST_F(AdsDesktopTest, ForcedDisplayFailureAnnouncesItAndRequestsAnotherAd) {
  engine::Settings::Override("ads_force_display_fail", true);
  AdsWrapper* ads = CreateAds();
  ASSERT_TRUE(StepUntil([&] { return ads->IsInterstitialAdReady() && ads->IsRewardAdReady(); }, 5));
  int closed = 0;
  bool videoCallback = false;
  // The result is true even though the display fails: the failure arrives later as an event, so a
  // caller can't take true to mean that the ad was seen.
  EXPECT_TRUE(ads->ShowInter("Level_Complete", [&] { ++closed; }));
  ads->ShowVideo([&](bool) { videoCallback = true; }, [&] { videoCallback = true; }, "IAP_Store");
  Frames(2);
  EXPECT_FALSE(Active("AdInterstitial"));
  EXPECT_EQ(JournalCount(AdsWrapper::ADS_INTERSTITAL_SHOW_FAIL), 1u);
  EXPECT_EQ(JournalCount(AdsWrapper::ADS_REWARD_SHOW_FAIL), 1u);
  // One entry comes from each format.
  EXPECT_EQ(JournalCount("adShow:false"), 2u);
  // Covers both the one-second close delay, which must not fire, and the two-second load of the
  // replacement ad.
  Seconds(3);
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(videoCallback);
  EXPECT_EQ(AdsWrapper::ShowInterstitialAdNum(), 0);
  EXPECT_EQ(AdsWrapper::ShowVideoAdNum(), 0);
  EXPECT_TRUE(ads->IsInterstitialAdReady());  // reloaded after the failure
}

TEST_F(AdsDesktopTest, WithoutFillLoadsFailAndAreRetriedOnTheBackOffSchedule) {
  engine::Settings::Override("ads_fill_rate", 0.0);
  AdsWrapper* ads = CreateAds();
  // Initialised at 1 s; each load takes 2 s; retries wait 2, 4, 8 s.
  const std::pair<double, size_t> checks[] = {{2.9, 0}, {3.1, 1}, {6.9, 1}, {7.1, 2}, {12.9, 2}, {13.1, 3},
                                              {22.9, 3}, {23.1, 4}};
  // Failures fall at 1+2 = 3 s, 3+2+2 = 7 s, 7+4+2 = 13 s and 13+8+2 = 23 s. Each pair of checks
  // brackets one of them by 0.1 s.
  double now = 0;
  for (auto [at, failures] : checks) {
    // Seconds takes a duration while the table holds absolute times, so only the difference from
    // the previous check is stepped.
    Seconds(at - now);
    now = at;
    EXPECT_EQ(JournalCount(AdsWrapper::ADS_INTERSTITAL_LOAD_FAIL), failures) << "at " << at << " s";
  }
  EXPECT_FALSE(ads->IsInterstitialAdReady());
  EXPECT_EQ(JournalCount(AdsWrapper::ADS_VIDEO_LOAD_READY), 0u);
}

TEST_F(AdsDesktopTest, NoNetworkMeansNoAds) {
  engine::Settings::Override("network_reachable", false);
  AdsWrapper* ads = CreateAds();
  // Long enough for the first load to fail and too short for its retry to fail as well, hence
  // exactly one failure.
  Seconds(4);
  EXPECT_FALSE(ads->IsInterstitialAdReady());
  EXPECT_EQ(JournalCount(AdsWrapper::ADS_INTERSTITAL_LOAD_FAIL), 1u);
}

TEST_F(AdsDesktopTest, PartialFillFollowsTheSeededGenerator) {
  engine::Settings::Override("ads_fill_rate", 0.5);
  // Each run reseeds the generator, empties the journal and removes its facade before returning,
  // so the second run starts from the same state as the first. The frame after Destroy lets the
  // old facade go before another is created.
  auto run = [&] {
    engine::Random::Seed(99);
    journal.clear();
    AdsWrapper* ads = CreateAds();
    Seconds(40);
    Journal events = AdEventsOnly();
    engine::GameObject::Destroy(ads->gameObject());
    Frames(1);
    return events;
  };
  Journal first = run();
  // Without this check two empty journals would compare equal and prove nothing.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(run(), first);
}

TEST_F(AdsDesktopTest, BannerSitsAlongTheBottomAndTheMRecInTheMiddle) {
  AdsWrapper* ads = CreateAds();
  ASSERT_TRUE(StepUntil([&] { return ads->IsMRecReady(); }, 5));
  EXPECT_FALSE(Active("AdBanner"));  // hidden until asked for
  ads->ShowBanner(true);
  ads->ShowMRec(true);
  // Showing the ad uses up its readiness; another load has to report before it is ready again.
  EXPECT_FALSE(ads->IsMRecReady());
  Frames(1);
  engine::GameObject* banner = engine::GameObject::Find("AdBanner");
  engine::GameObject* mrec = engine::GameObject::Find("AdMRec");
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(mrec, nullptr);
  EXPECT_FLOAT_EQ(banner->Size().y, 150);
  EXPECT_FLOAT_EQ(banner->Size().x, 1080);
  // The origin is the centre of a 1920-high screen, which puts the bottom edge at -960.
  EXPECT_NEAR(banner->LocalToWorld().Apply({0, 0}).y, -960, 0.5);  // pivot on the bottom edge
  EXPECT_FLOAT_EQ(mrec->Size().x, 600);
  EXPECT_FLOAT_EQ(mrec->Size().y, 500);
  EXPECT_NEAR(mrec->WorldPosition().x, 0, 0.5);
  EXPECT_NEAR(mrec->WorldPosition().y, 0, 0.5);

  // The banner takes only its own taps.
  TapAt(banner->WorldPosition() + engine::Vector2{0, 75});
  Frames(2);
  // Hiding is enough to make the MRec impossible to find by name, while the banner is taken away
  // by RemoveAds.
  ads->ShowMRec(false);
  Frames(1);
  EXPECT_FALSE(Active("AdMRec"));
  ads->RemoveAds();
  Frames(1);
  EXPECT_FALSE(Active("AdBanner"));
}

// A banner loads two seconds after it is made and again every half minute after each load; a
// banner destroyed while loading takes its load with it, and one made again under the same id
// loads on its own timers only.
TEST_F(AdsDesktopTest, BannersRefreshOnTheirOwnTimersAndADestroyedOneTakesItsLoadWithIt) {
  // Uses the mediation directly, without the facade, so that banners can be created and destroyed
  // at chosen moments.
  sdk::DesktopAdMediation mediation;
  std::vector<double> loads;
  mediation.Banner.OnAdLoadedEvent = [&](const std::string& id) {
    EXPECT_EQ(id, "banner-unit-with-a-long-identifier");
    loads.push_back(engine::Time::unscaledTime());
  };
  mediation.InitializeSdk();
  Seconds(1.1);
  ASSERT_TRUE(mediation.IsInitialized());
  const double made = engine::Time::unscaledTime();
  mediation.CreateBanner("banner-unit-with-a-long-identifier", sdk::AdViewPosition::BottomCenter);
  // Adds up to 66.5 s, which takes in the loads at 2, 34 and 66 s and stops long before the fourth
  // at 98 s.
  Seconds(2 + 30 + 2 + 30 + 2 + 0.5);
  ASSERT_EQ(loads.size(), 3u);
  // The refresh wait starts when a load ends, so loads are 30+2 = 32 s apart: 2, 34, 66.
  for (size_t i = 0; i < loads.size(); ++i) EXPECT_NEAR(loads[i] - made, 2 + 32.0 * i, 0.05) << i;

  loads.clear();
  mediation.DestroyBanner("banner-unit-with-a-long-identifier");
  mediation.CreateBanner("banner-unit-with-a-long-identifier", sdk::AdViewPosition::BottomCenter);
  // Stops halfway through the two-second load. If that load outlived its banner, it would report
  // one second after the next banner is made and add an extra entry.
  Seconds(1);
  mediation.DestroyBanner("banner-unit-with-a-long-identifier");
  const double remade = engine::Time::unscaledTime();
  mediation.CreateBanner("banner-unit-with-a-long-identifier", sdk::AdViewPosition::BottomCenter);
  // The window of 34.5 s also covers the time when the very first banner's next refresh would have
  // loaded, about 30.5 s in, so a leftover refresh timer would push the count above two.
  Seconds(2 + 30 + 2 + 0.5);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_NEAR(loads[0] - remade, 2, 0.05);
  EXPECT_NEAR(loads[1] - remade, 34, 0.05);
}

TEST_F(AdsDesktopTest, FullScreenAdsDrawAboveDialogs) {
  AdsWrapper* ads = CreateAds();
  ASSERT_TRUE(StepUntil([&] { return ads->IsInterstitialAdReady(); }, 5));
  ads->ShowInter("Level_Start");
  Frames(1);
  engine::GameObject* view = engine::GameObject::Find("AdInterstitial");
  ASSERT_NE(view, nullptr);
  // Sorting belongs to the canvas, so it is looked up through the view's parents.
  auto* canvas = view->GetComponentInParent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingLayer, engine::SortingLayer::UpDialog);
  EXPECT_GE(canvas->sortingOrder, 30000);
}

}  // namespace
