#pragma once
// The first-run consent question: asks the ad-consent service whether the device is in the
// European Economic Area (or its location is unknown) and, if so, has the consent dialog shown.
// The player's choice is stored and handed on through OnConsentChanged. The service's base
// address is the setting "consent_url". Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "core/GameShell.h"
#include "core/Singleton.h"

class WebRequest;

// Where the consent question is put to the player; the panels live above the services.
class IConsentDialog {
 public:
  virtual ~IConsentDialog() = default;
  virtual void ShowConsentDialog() = 0;
};

class GDPRConsent : public Singleton<GDPRConsent> {
 public:
  static constexpr const char* ConsentPath = "/getconfig/pubvendors";

  // `dialog` opens the consent dialog ("GDPRDialog") and `analytics` hears how the request went;
  // either may be null.
  explicit GDPRConsent(IConsentDialog* dialog = nullptr, IAnalyticsSink* analytics = nullptr)
      : m_Dialog(dialog), m_Analytics(analytics) {}

  std::function<void(bool)> OnConsentChanged;

  // Asks the service unless the question is settled; one attempt, no re-send.
  void Request();
  // The home screen's first-run step: the consent goes to the ads service, then Request().
  // Does nothing unless this is the application's first open.
  void RequestOnFirstRun();

  bool ConsentState() const;
  // Stores the consent (1 or 0 under "gdpr"), then calls OnConsentChanged with it.
  void SetConsentState(bool value);
  bool IsGDPRUnknow() const;
  void RegistConsentChangeCallback(std::function<void(bool)> callback) { OnConsentChanged = std::move(callback); }

  // Hands a consent to the ads service when there is one.
  static void HandToAds(bool consent);

  // Reports a step of the consent flow (the request's and the dialog's) with its "param", if any.
  void SendAnalytics(const char* event, const char* param = nullptr);

  // Stops a running request: the owner destroys the consent before the web client.
  ~GDPRConsent() override;

 private:
  void OnAnswer(const std::string& text);
  void OnFailure(const std::string& error);

  IConsentDialog* m_Dialog;
  IAnalyticsSink* m_Analytics;
  std::shared_ptr<WebRequest> m_Request;
};
