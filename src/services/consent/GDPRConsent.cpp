/*
 * Carries the consent question from the request to a stored result. RequestOnFirstRun registers
 * the ads callback and calls Request, whose outcome arrives in OnAnswer or OnFailure; both clear
 * the unknown flag, so a later Request returns at once. The player's choice comes in separately
 * through SetConsentState, which stores it before telling the callback.
 */
#include "services/consent/GDPRConsent.h"

#include "core/GameManager.h"
#include "core/Redact.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/ads/AdsWrapper.h"
#include "services/consent/ConsentAnswer.h"
#include "services/net/ServerUrl.h"
#include "services/net/WebRequest.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"


void GDPRConsent::SendAnalytics(const char* event, const char* param) {
  if (!m_Analytics) return;
  if (param) {
    m_Analytics->Send(event, {{"param", param}});
  } else {
    m_Analytics->Send(event, {});
  }
}

GDPRConsent::~GDPRConsent() {
  // The request's callbacks capture this object and must not run after it is gone.
  if (m_Request) m_Request->Stop();
}

bool GDPRConsent::ConsentState() const { return PlayerPrefsUtil::GetInt(GameDefine::gdpr, GameDefine::Defaultgdpr) == 1; }

void GDPRConsent::SetConsentState(bool value) {
  PlayerPrefsUtil::SetInt(GameDefine::gdpr, value ? 1 : 0);
  // Calls a copy, so the callback may itself replace OnConsentChanged while it runs.
  if (auto callback = OnConsentChanged) callback(value);
}

bool GDPRConsent::IsGDPRUnknow() const {
  return PlayerPrefsUtil::GetInt(GameDefine::GDPRUnknowState, GameDefine::DefaultGDPRUnknowState) == 1;
}

void GDPRConsent::HandToAds(bool consent) {
  if (AdsWrapper::Instance) AdsWrapper::Instance->OnConsentUpdate(consent);
}

void GDPRConsent::RequestOnFirstRun() {
  if (!GameManager::Instance || !GameManager::Instance->IsFirstOpen()) return;
  // Registered before asking, so a choice made in the dialog reaches the ads service. It replaces
  // any callback set earlier.
  RegistConsentChangeCallback(&GDPRConsent::HandToAds);
  Request();
}

void GDPRConsent::Request() {
  if (!IsGDPRUnknow()) return;
  if (m_Request && m_Request->IsRunning()) return;  // already asking
  const std::string url = ServerUrl::Join(engine::Settings::GetString("consent_url"), ConsentPath);
  m_Request = WebRequest::Create(
      url, [this](const std::string& text) { OnAnswer(text); }, [this](const std::string& error) { OnFailure(error); });
  m_Request->SetErrorReSendNum(0);
  m_Request->Start();
}

void GDPRConsent::OnAnswer(const std::string& text) {
  engine::Log::Info("GDPR response {}", Redact::Answer(text));
  const bool inArea = ConsentAnswer::IsInArea(text);
  // Stored before the dialog opens, so the question already counts as settled while the player is
  // choosing.
  PlayerPrefsUtil::SetInt(GameDefine::GDPRUnknowState, 0);
  if (inArea && m_Dialog) m_Dialog->ShowConsentDialog();
  SendAnalytics("GDPRRequestSuccess", inArea ? "True" : "False");
}

void GDPRConsent::OnFailure(const std::string& error) {
  engine::Log::Info("GDPR response {}", Redact::Answer(error));
  PlayerPrefsUtil::SetInt(GameDefine::GDPRUnknowState, 0);
  SendAnalytics("GDPRRequestFail");
}
