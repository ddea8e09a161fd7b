#pragma once
// The game's way to the device: vibration (none on this platform), sharing, policy pages,
// the support mail and leaving the app.
//
// Settings: "support_mail", "terms_url", "privacy_url", "product_name", "package_name",
// "store_listing_url" (the store's listing address; the package id goes in its "id" key).
#include <cstdint>
#include <string>

#include "core/Singleton.h"

// What the device actions need of the game and the system: the toast panel lives above the
// services, and tests record addresses instead of opening them.
class INativeHost {
 public:
  virtual ~INativeHost() = default;
  virtual void ShowToast(const std::string& message) = 0;
  virtual bool OpenURL(const std::string& url) = 0;
};

// The actions are static, as the game calls them; the instance the owner builds only carries the
// host. With none alive a toast becomes a log line and an address goes to the system's handler.
class NativeUtil : public Singleton<NativeUtil> {
 public:
  static inline bool VibratePop = true;

  explicit NativeUtil(INativeHost& host) : m_Host(host) {}

  // Shows a short message to the player.
  static void ShowToast(const std::string& message);
  // Opens an address in the host's (or the system's) handler.
  static bool OpenURL(const std::string& url);

  static void Vibrate(int64_t milliseconds);
  static void VibrateSeries(int64_t milliseconds);
  static bool HasVibrator();
  static void ApplicationExit();
  static void SendEmail();
  static void GotoStore();
  static void ShareApp();
  static void ShareScreenShot();
  static void PrivacyPolicy();
  static void TermsOfUse();

  // Pieces the actions are built from.
  static std::string ShareText();
  static std::string StoreListingUrl();
  static std::string MailUri(const std::string& address);
  // Escapes what a URI may not carry literally (spaces, controls, non-ASCII) as %XX.
  static std::string EscapeUri(const std::string& text);


 private:
  static void Open(const std::string& url, bool allowMail);
  INativeHost& m_Host;
};
