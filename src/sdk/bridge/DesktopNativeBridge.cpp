#include <SDL.h>

#include <cctype>

#include "engine/Log.h"
#include "sdk/bridge/NativeBridge.h"

namespace sdk {
namespace {

std::string SystemCountry() {
  std::string country;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return country;
  for (const SDL_Locale* l = locales; l->language; ++l) {
    if (l->country && *l->country) {
      country = l->country;
      break;
    }
  }
  SDL_free(locales);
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
