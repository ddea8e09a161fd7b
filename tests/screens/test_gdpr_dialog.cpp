// The consent dialog on the headless engine: ticking, confirming, the back key, and the
// consent service's answer opening it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/EventManager.h"
#include "core/GameShell.h"
#include "core/GameManager.h"
#include "engine/Http.h"
#include "engine/Preferences.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "engine/Tweens.h"
#include "screens/GDPRDialog.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/ads/AdsImpl.h"
#include "services/ads/AdsWrapper.h"
#include "services/audio/AudioModule.h"
#include "services/consent/GDPRConsent.h"
#include "services/net/WebRequest.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/DevServer.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;


// Records what the ads facade hands to the mediation SDK.
class ConsentRecordingAds : public AdsImpl {
 public:
  // One entry per hand-over, in order, so comparing with a one-element list also catches a second,
  // unwanted call.
  std::vector<bool> consents;
  void Init() override {}
  void OnConsentUpdate(bool status) override { consents.push_back(status); }
  void RequestRewardedVideo() override {}
  bool IsRewardedAvailable() override { return false; }
  void ShowRewardedVideo(const std::string&, std::function<void(bool)>, std::function<void()>) override {}
  void RequestInterstitial() override {}
  bool IsInterstitialReady() override { return false; }
  bool ShowInterstitial(const std::string&, std::function<void()>) override { return false; }
  void ShowBanner(bool) override {}
  void RemoveBanner() override {}
  void ShowMRec(bool) override {}
  void RemoveMRec() override {}
  bool IsMRecReady() override { return false; }
};

// The fixture itself plays two roles for the consent service: it is the analytics sink, whose
// events land in m_Analytics, and the dialog opener, which shows the real panel through UIManager.
class GDPRDialogTest : public zqtest::EngineFixture, public IAnalyticsSink, public IConsentDialog {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "zq_gdpr_XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, which is why the pattern is a mutable
    // string and is read back afterwards as the folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
    ASSERT_TRUE(engine::Preferences::Open(m_Dir / "prefs.sqlite"));
    RegisterGDPRDialog();
    m_Events = MakeSingleton<EventManager>();
    m_Audio = MakeSingleton<AudioModule>();
    // The first argument and the second are the same object, taken once as the sink and once as
    // the dialog opener.
    m_Consent = MakeSingleton<GDPRConsent>(this, this);
    UIManager::Make();
    engine::Settings::Override("network_reachable", true);
    engine::Settings::Override("advertising_id", "gdpr-test");

    // The ads facade on a recording SDK, as the first run wires it.
    engine::GameObject* adsObject = Make("AdsWrapper");
    adsObject->AddComponent<AdsWrapper>(m_AdsListener);
    m_Ads = Make("Sdk")->AddComponent<ConsentRecordingAds>();
    // The facade reaches the SDK through this static pointer. The component belongs to its game
    // object, so TearDown resets the pointer before the engine fixture goes.
    AdsImpl::Instance = m_Ads;
    // Without this callback a confirmed choice would be stored but would never reach the recording
    // SDK.
    m_Consent->RegistConsentChangeCallback(&GDPRConsent::HandToAds);
  }

  // Order matters: network work stops first, so no late answer can reach a consent service that is
  // already gone. The event manager outlives the engine objects, and the preference file is closed
  // before its folder is deleted.
  void TearDown() override {
    WebRequest::StopAll();
    engine::Http::Shutdown();
    AdsImpl::Instance = nullptr;
    m_Consent.reset();
    EngineFixture::TearDown();
    m_Audio.reset();
    m_Events.reset();
    engine::Preferences::Close();
    std::filesystem::remove_all(m_Dir);
  }

  void Send(const std::string& event, const std::map<std::string, std::string>& params) override {
    // Keeps just the "param" entry; an event sent without one is recorded with an empty string.
    m_Analytics.emplace_back(event, params.count("param") ? params.at("param") : "");
  }
  void ShowConsentDialog() override { UIManager::Instance().ShowUI(UIPath::GDPRDialog); }

  GDPRDialog* Open() {
    UIManager::Instance().ShowUI(UIPath::GDPRDialog);
    StepSeconds(0.35);  // the entry animation (0.3 s)
    return Dialog();
  }
  // Null when no panel is registered under the path, which is how the tests see that the dialog
  // has closed.
  static GDPRDialog* Dialog() { return dynamic_cast<GDPRDialog*>(UIManager::Instance().GetUI(UIPath::GDPRDialog)); }
  // Taps the button's place on the screen rather than calling Click, so the press also has to get
  // through the input handling and hit the button.
  void TapOn(engine::Button* button) { Tap(button->gameObject()->WorldPosition()); }

  int Sent(const std::string& event) const {
    int n = 0;
    for (const auto& [name, param] : m_Analytics) n += name == event;
    return n;
  }
  std::string Param(const std::string& event) const {
    for (const auto& [name, param] : m_Analytics)
      if (name == event) return param;
    return "<none>";
  }

  // A screenshot for looking at the dialog by eye, when ZQ_SCREENSHOT_DIR names a folder.
  static void MaybeScreenshot(const std::string& name) {
    const char* dir = std::getenv("ZQ_SCREENSHOT_DIR");
    // An unset or empty variable writes nothing, so ordinary runs leave no files behind.
    if (dir && *dir) engine::Render::SaveScreenshot(std::filesystem::path(dir) / name);
  }

  std::filesystem::path m_Dir;
  std::vector<std::pair<std::string, std::string>> m_Analytics;
  std::unique_ptr<EventManager> m_Events;
  std::unique_ptr<AudioModule> m_Audio;
  std::unique_ptr<GDPRConsent> m_Consent;
  SilentAdsListener m_AdsListener;
  ConsentRecordingAds* m_Ads = nullptr;
};

// The box starts empty and the dialog reports no escape type, so a choice has to be made with its
// buttons. Opening it is reported to analytics exactly once.
TEST_F(GDPRDialogTest, OpensUntickedWithItsParts) {
  GDPRDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->ChangeConsentButton, nullptr);
  ASSERT_NE(dialog->ConfirmButton, nullptr);
  ASSERT_NE(dialog->FillObj, nullptr);
  EXPECT_FALSE(dialog->FillObj->activeSelf());
  EXPECT_EQ(dialog->GetEscapeType(), EscapeType::None);
  EXPECT_EQ(Sent("ShowGDPRPanel"), 1);
  MaybeScreenshot("gdpr_dialog.png");
  TapOn(dialog->ChangeConsentButton);
  Step(2);
  MaybeScreenshot("gdpr_dialog_ticked.png");
}

// Each tap on the box flips the tick: 0 taps leave it off, 1 turns it on, 2 turn it off again.
// Since every case reopens the dialog after storing the opposite answer, the last two also show
// that the tick does not start from the stored value.
TEST_F(GDPRDialogTest, ConfirmStoresTheTickAndHandsItToTheAds) {
  struct Case {
    int toggles;
    bool consent;
  };
  const Case cases[] = {{0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    PlayerPrefsUtil::SetInt(GameDefine::gdpr, c.consent ? 0 : 1);  // the opposite, so a store shows
    // The recorders live as long as the fixture, so the previous case's entries would break the
    // one-entry check and make Param return an old answer.
    m_Ads->consents.clear();
    m_Analytics.clear();
    GDPRDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < c.toggles; ++i) TapOn(dialog->ChangeConsentButton);
    EXPECT_EQ(dialog->FillObj->activeSelf(), c.consent) << c.toggles;
    TapOn(dialog->ConfirmButton);
    EXPECT_EQ(PlayerPrefsUtil::GetInt(GameDefine::gdpr, -1), c.consent ? 1 : 0) << c.toggles;
    EXPECT_EQ(m_Ads->consents, std::vector<bool>{c.consent}) << c.toggles;
    EXPECT_EQ(Param("GDPRStateChange"), c.consent ? "True" : "False") << c.toggles;
    // The manager forgets the panel as soon as Confirm is tapped, while its game object lives on
    // for the exit animation. That is why the lookup by name waits another 0.35 s.
    EXPECT_EQ(Dialog(), nullptr) << "closed at once";
    StepSeconds(0.35);  // the exit animation (0.3 s)
    EXPECT_EQ(engine::GameObject::Find("GDPRDialog"), nullptr) << c.toggles;
  }
}

// Escape must neither close the dialog nor quit the game, and must not count as an answer: the
// same panel stays registered and the ads receive nothing.
TEST_F(GDPRDialogTest, BackKeyLeavesTheQuestionOpen) {
  Make("GameManager")->AddComponent<GameManager>();
  GDPRDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  PressKey(engine::KeyCode::Escape);
  Step(2);
  EXPECT_EQ(Dialog(), dialog);
  EXPECT_FALSE(engine::App::QuitRequested());
  EXPECT_TRUE(m_Ads->consents.empty());
}

// A tap outside the card must not dismiss the dialog, move the tick or send a consent value.
TEST_F(GDPRDialogTest, TapsBesideTheCardDoNothing) {
  GDPRDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Tap({0, 900});
  Tap({-500, -900});
  Step(2);
  EXPECT_EQ(Dialog(), dialog);
  EXPECT_FALSE(dialog->FillObj->activeSelf());
  EXPECT_TRUE(m_Ads->consents.empty());
}

TEST_F(GDPRDialogTest, AnAnswerInTheAreaOpensTheDialog) {
  struct Case {
    const char* eea;
    bool opens;
  };
  const Case cases[] = {{"yes", true}, {"no", false}};
  for (const auto& c : cases) {
    // 1 marks the answer as still open. The loop below waits for the reply to turn it to 0, which
    // happens for "yes" and for "no" alike; the dialog opens just for "yes".
    PlayerPrefsUtil::SetInt(GameDefine::GDPRUnknowState, 1);
    test::DevServer server({"--eea", c.eea});
    ASSERT_TRUE(server.Running()) << server.Error();
    engine::Settings::Override("consent_url", server.Url());
    m_Consent->Request();
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // The reply comes from a real server in real time, so the loop both steps frames and sleeps a
    // little. The 5 s deadline turns a lost reply into a failed check instead of a hang.
    while (PlayerPrefsUtil::GetInt(GameDefine::GDPRUnknowState, 1) == 1 && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::sleep_for(1ms);
    }
    Step();
    EXPECT_EQ(PlayerPrefsUtil::GetInt(GameDefine::GDPRUnknowState, 1), 0) << c.eea;
    EXPECT_EQ(Dialog() != nullptr, c.opens) << c.eea;
    if (Dialog()) {
      TapOn(Dialog()->ConfirmButton);
      // Confirming without touching the box hands over a refusal.
      EXPECT_EQ(m_Ads->consents, std::vector<bool>{false});
      // Lets the exit animation finish, so the "no" case starts without a dialog on the screen.
      StepSeconds(0.35);
    }
  }
}

}  // namespace
