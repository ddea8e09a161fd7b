#pragma once
// The first-run consent question: asks the ad-consent service whether the device is in the
// European Economic Area (or its location is unknown) and, if so, has the consent dialog shown.
// The player's choice is stored and handed on through OnConsentChanged. The service's base
// address is the setting "consent_url". Main thread only.
#include <functional>
#include <memory>
#include <string>

class WebRequest;

class GDPRConsent {
 public:
  static constexpr const char* ConsentPath = "/getconfig/pubvendors";

  // The shared instance, made on first use.
  static GDPRConsent& Instance();

  // Opens the consent dialog ("GDPRDialog"); wired by the dialog's registration, since the
  // panels live above the services.
  static std::function<void()> ShowDialog;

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

  // Drops the shared instance, stopping its request (tests: a new start of the game).
  static void ResetInstance();

  ~GDPRConsent();

 private:
  GDPRConsent() = default;
  void OnAnswer(const std::string& text);
  void OnFailure(const std::string& error);

  // Never freed at exit: its request must not be stopped after the web client is torn down.
  static GDPRConsent* mInstance;
  std::shared_ptr<WebRequest> m_Request;
};
