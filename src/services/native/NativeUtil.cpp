/*
 * Carries out device actions through the host when an instance exists, and otherwise through the
 * log and the engine. Page and mail addresses pass through Open, which checks the scheme before
 * OpenURL hands them on. Sharing uses one share object, whose messages come back as toasts.
 */
#include "services/native/NativeUtil.h"

#include <cstdio>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Settings.h"
#include "core/InternationalizationDefine.h"
#include "sdk/share/NativeShare.h"
#include "storage/GameDefine.h"

namespace {

sdk::NativeShare& Share() {
  // Created on the first share and kept for the rest of the run.
  static auto share = sdk::CreateNativeShare([](const std::string& message) { NativeUtil::ShowToast(message); });
  return *share;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void NativeUtil::ShowToast(const std::string& message) {
  if (CheckInstance()) {
    Instance().m_Host.ShowToast(message);
  } else {
    engine::Log::Info("Toast: {}", message);
  }
}

bool NativeUtil::OpenURL(const std::string& url) {
  return CheckInstance() ? Instance().m_Host.OpenURL(url) : engine::Platform::OpenURL(url);
}

void NativeUtil::Vibrate(int64_t /*milliseconds*/) {}
void NativeUtil::VibrateSeries(int64_t /*milliseconds*/) {}
bool NativeUtil::HasVibrator() { return false; }

void NativeUtil::ApplicationExit() { engine::App::Quit(); }

void NativeUtil::GotoStore() {}

std::string NativeUtil::EscapeUri(const std::string& text) {
  std::string out;
  // Unsigned, because a non-ASCII byte in a signed char would be negative and print as more than
  // two hex digits.
  for (unsigned char c : text) {
    // The percent sign is not in the list, so text that is already escaped keeps its %20. A space
    // becomes %20, and a two-byte UTF-8 letter becomes two escapes, such as %C3%A9.
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}') {
      // Room for the percent sign, two digits and the terminating null.
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string NativeUtil::MailUri(const std::string& address) {
  return EscapeUri("mailto:" + address + "?subject=[USERFEED] Ondrava Game");
}

void NativeUtil::SendEmail() { Open(MailUri(engine::Settings::GetString("support_mail")), true); }

std::string NativeUtil::StoreListingUrl() { return InternationalizationDefine::PlayStore(); }

std::string NativeUtil::ShareText() { return InternationalizationDefine::ShareApp(); }

void NativeUtil::ShareApp() { Share().ShareText(ShareText(), "Share"); }

void NativeUtil::ShareScreenShot() { Share().ShareFile(GameDefine::AskScreenShot(), "Share"); }

void NativeUtil::PrivacyPolicy() { Open(GameDefine::PrivacyUrl(), false); }

void NativeUtil::TermsOfUse() { Open(GameDefine::TermsUrl(), false); }

void NativeUtil::Open(const std::string& url, bool allowMail) {
  // Only web pages (and the support mail) go to the system handler: a setting naming a file
  // or another scheme would launch whatever program claims it.
  const bool web = StartsWith(url, "https://") || StartsWith(url, "http://");
  // "mailto:" has 7 characters, so url[7] is the first of the address. With no support address
  // MailUri yields "mailto:?subject=...", and the '?' at that place gets it refused.
  const bool mail = allowMail && StartsWith(url, "mailto:") && url.size() > 7 && url[7] != '?';
  if (!web && !mail) {
    engine::Log::Error("NativeUtil: refusing to open \"{}\"", url);
    return;
  }
  if (!OpenURL(url)) engine::Log::Error("NativeUtil: could not open {}", url);
}
