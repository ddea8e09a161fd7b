/*
 * Answers native-class calls on desktop, where "getCountry" is the one known method and any other
 * name is logged and answered with empty text.
 */
#include <cctype>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "sdk/bridge/NativeBridge.h"

namespace sdk {
namespace {

std::string SystemCountry() {
  std::string country;
  for (const engine::Platform::Locale& l : engine::Platform::PreferredLocales()) {
    // A locale may name a language alone, so "en" followed by "de-DE" gives "DE".
    if (!l.country.empty()) {
      country = l.country;
      break;
    }
  }
  // toupper is undefined for negative values and plain char may be signed, hence the cast.
  for (auto& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return country;
}

class DesktopNativeBridge : public NativeBridge {
 public:
  explicit DesktopNativeBridge(std::string className) : m_ClassName(std::move(className)) {}
  std::string CallString(const std::string& method) override {
    if (method == "getCountry") return SystemCountry();
    engine::Log::Error("{} has no method {}", m_ClassName, method);
    return "";
  }

 private:
  std::string m_ClassName;
};

}  // namespace

std::unique_ptr<NativeBridge> CreateNativeBridge(const std::string& className) {
  return std::make_unique<DesktopNativeBridge>(className);
}

}  // namespace sdk
