#pragma once
// The game's way to the device: vibration (none on this platform), sharing, policy pages,
// the support mail and leaving the app.
//
// Settings: "support_mail", "terms_url", "privacy_url", "product_name", "package_name",
// "store_listing_url" (the store's listing address; the package id goes in its "id" key).
#include <cstdint>
#include <functional>
#include <string>

class NativeUtil {
 public:
  static inline bool VibratePop = true;

  // Shows a short message to the player; unwired, it becomes a log line. The toast panel wires it.
  static std::function<void(const std::string& message)> ShowToast;
  // Opens an address in the system's handler; SDL_OpenURL unless replaced (tests).
  static std::function<bool(const std::string& url)> OpenURL;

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

  static void Reset();  // seams back to their defaults (tests)

 private:
  static void Open(const std::string& url, bool allowMail);
};
