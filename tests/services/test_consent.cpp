// The first-run consent request against the development server's consent answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/consent/ConsentAnswer.h"
#include "services/consent/GDPRConsent.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"
#include "test_net_support.h"

namespace {

using namespace std::chrono_literals;

// The answer is matched as text, not parsed as JSON: blanks and line breaks may follow the colon,
// but a blank before it, a quoted "true" or a capital letter makes the answer count as outside the
// area. The first occurrence of the key decides, so a nested true after a false changes nothing.
// Text that ends before the value also gives false.
TEST(ConsentAnswer, OnlyTrueAfterTheKeyCountsAsInTheArea) {
  struct Case {
    const char* answer;
    bool inArea;
  };
  const Case cases[] = {
      {R"({"is_request_in_eea_or_unknown":true,"vendors":[]})", true},
      {R"({"is_request_in_eea_or_unknown": true})", true},
      {"{\"is_request_in_eea_or_unknown\":\n\t true}", true},
      {R"({"is_request_in_eea_or_unknown":false,"vendors":[]})", false},
      {R"({"vendors":[]})", false},
      {R"({"is_request_in_eea_or_unknown":)", false},
      {R"({"is_request_in_eea_or_unknown":   )", false},
      {R"({"is_request_in_eea_or_unknown" : true})", false},
      {R"({"is_request_in_eea_or_unknown":"true"})", false},
      {R"({"is_request_in_eea_or_unknown":True})", false},
      {R"({"is_request_in_eea_or_unknown":false,"x":{"is_request_in_eea_or_unknown":true}})", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ConsentAnswer::IsInArea(c.answer), c.inArea) << c.answer;
}

// The fixture stands in for the dialog: it hands itself to the consent object, and showing the
// dialog only raises a counter.
class ConsentTest : public nettest::NetTest, public IConsentDialog {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    NewStart();
  }
  void TearDown() override {
    // The consent object was given pointers to this fixture, so it goes before the base fixture is
    // taken down.
    m_Consent.reset();
    NetTest::TearDown();
  }
  void ShowConsentDialog() override { ++m_Dialogs; }

  // The consent as a start of the game builds it.
  GDPRConsent& NewStart() {
    // The old instance is destroyed before the new one is built; assigning straight away would
    // have both alive for a moment.
    m_Consent.reset();
    m_Consent = MakeSingleton<GDPRConsent>(this, this);
    return *m_Consent;
  }
  GDPRConsent& Consent() { return *m_Consent; }

  // 1 means the question is still open and 0 that it is settled; with nothing stored it reads as
  // open.
  static int UnknownState() { return PlayerPrefsUtil::GetInt(GameDefine::GDPRUnknowState, 1); }

  // One start of the game asking `server`, waiting for the answer.
  bool AskOnce(const test::DevServer& server) {
    engine::Settings::Override("consent_url", server.Url());
    Consent().Request();
    // Waits for both the stored state and the end of the request, so that nothing is still in
    // flight when the caller checks its counts. False means that 5 seconds passed without that.
    return test::PumpUntil([] { return UnknownState() == 0 && WebRequest::RunningCount() == 0; }, 5s);
  }

  int m_Dialogs = 0;
  std::unique_ptr<GDPRConsent> m_Consent;
};

TEST_F(ConsentTest, AnswerDecidesTheDialogAndSettlesTheQuestion) {
  struct Case {
    const char* eea;
    int dialogs;
    const char* event;
    const char* param;  // null: no parameter
  };
  // An answer without the key is still a success, reported as "False"; only a failed request gives
  // the fail event, and that one carries no parameter.
  const Case cases[] = {
      {"yes", 1, "GDPRRequestSuccess", "True"},
      {"no", 0, "GDPRRequestSuccess", "False"},
      {"missing", 0, "GDPRRequestSuccess", "False"},
      {"fail", 0, "GDPRRequestFail", nullptr},
  };
  for (const auto& c : cases) {
    // Putting the state back to 1 and building a new instance makes each case a first run. The
    // dialog count and the events live in the fixture, so they are cleared as well.
    PlayerPrefsUtil::SetInt(GameDefine::GDPRUnknowState, 1);
    NewStart();
    m_Dialogs = 0;
    m_Analytics.clear();
    test::DevServer server({"--eea", c.eea});
    ASSERT_TRUE(server.Running()) << server.Error();
    EXPECT_TRUE(Consent().IsGDPRUnknow());
    ASSERT_TRUE(AskOnce(server)) << c.eea;
    EXPECT_FALSE(Consent().IsGDPRUnknow()) << c.eea;
    EXPECT_EQ(m_Dialogs, c.dialogs) << c.eea;
    // Asserted, because the lines below index the first event.
    ASSERT_EQ(m_Analytics.size(), 1u) << c.eea;
    EXPECT_EQ(m_Analytics[0].event, c.event) << c.eea;
    if (c.param) {
      EXPECT_EQ(m_Analytics[0].params.at("param"), c.param) << c.eea;
    } else {
      EXPECT_TRUE(m_Analytics[0].params.empty()) << c.eea;
    }
  }
}

TEST_F(ConsentTest, FailureIsNotRetried) {
  // A re-send would reach the second, answering attempt and open the dialog.
  test::DevServer server({"--eea", "yes", "--fail-first", "1"});
  ASSERT_TRUE(server.Running()) << server.Error();
  ASSERT_TRUE(AskOnce(server));
  // The condition is never true, so this is a fixed wait of 300 ms in which a re-send would show
  // itself.
  test::PumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(m_Dialogs, 0);
  ASSERT_EQ(m_Analytics.size(), 1u);
  EXPECT_EQ(m_Analytics[0].event, "GDPRRequestFail");
}

TEST_F(ConsentTest, UnreachableServiceSettlesTheQuestionAsFailed) {
  // No server is started: being unreachable must end like a failed request, with the state at 0
  // and one fail event.
  engine::Settings::Override("network_reachable", false);
  Consent().Request();
  ASSERT_TRUE(test::PumpUntil([] { return UnknownState() == 0; }, 2s));
  ASSERT_EQ(m_Analytics.size(), 1u);
  EXPECT_EQ(m_Analytics[0].event, "GDPRRequestFail");
}

TEST_F(ConsentTest, SecondStartSendsNothing) {
  test::DevServer server({"--eea", "yes"});
  ASSERT_TRUE(server.Running()) << server.Error();
  ASSERT_TRUE(AskOnce(server));
  EXPECT_EQ(m_Dialogs, 1);

  // A new object over the same stored preferences: only the stored 0 can tell it that the question
  // was already answered.
  NewStart();
  m_Analytics.clear();
  Consent().Request();
  // Checked before any pumping, so a request that was started and quickly finished can't slip
  // through.
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  test::PumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(m_Dialogs, 1);
  EXPECT_TRUE(m_Analytics.empty());
}

TEST_F(ConsentTest, RequestWhileAskingSendsOnce) {
  // The delay holds the first answer back, so the second call finds the question still open and a
  // request running.
  test::DevServer server({"--eea", "yes", "--delay-ms", "100"});
  ASSERT_TRUE(server.Running()) << server.Error();
  engine::Settings::Override("consent_url", server.Url());
  Consent().Request();
  Consent().Request();
  ASSERT_TRUE(test::PumpUntil([] { return UnknownState() == 0 && WebRequest::RunningCount() == 0; }, 5s));
  // Leaves time for a second answer, which would raise the dialog count or the number of events to
  // 2.
  test::PumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(m_Dialogs, 1);
  EXPECT_EQ(m_Analytics.size(), 1u);
}

TEST_F(ConsentTest, ConsentStateIsStoredThenHandedOn) {
  EXPECT_TRUE(Consent().ConsentState()) << "default 1";
  std::vector<std::pair<bool, int>> seen;  // value handed on, and what was stored by then
  // The callback reads the preference while it runs, which proves the order: the value is stored
  // first and handed on second. The default of -1 would show up if nothing had been stored yet.
  Consent().RegistConsentChangeCallback(
      [&seen](bool value) { seen.emplace_back(value, PlayerPrefsUtil::GetInt(GameDefine::gdpr, -1)); });
  Consent().SetConsentState(false);
  EXPECT_FALSE(Consent().ConsentState());
  Consent().SetConsentState(true);
  EXPECT_TRUE(Consent().ConsentState());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(false, 0));
  EXPECT_EQ(seen[1], std::make_pair(true, 1));
}

}  // namespace
