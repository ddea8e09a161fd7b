#pragma once
// The app's own native class, reached through the engine's interface to platform classes:
// created by its fully qualified name, asked methods that take no arguments and answer text.
#include <memory>
#include <string>

namespace sdk {

class NativeBridge {
 public:
  virtual ~NativeBridge() = default;
  // Unknown methods answer empty text.
  virtual std::string CallString(const std::string& method) = 0;
};

// Desktop: answers "getCountry" with the region of the first preferred system locale that has
// one (SDL_GetPreferredLocales), upper-cased, or empty text.
std::unique_ptr<NativeBridge> CreateNativeBridge(const std::string& className);

}  // namespace sdk
