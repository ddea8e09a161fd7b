#pragma once
// What the operating system offers the game beyond drawing and input: its name, opening an
// address in the system's handler, the clipboard and the user's preferred locales.
#include <string>
#include <vector>

namespace engine::Platform {

// "Linux", "Windows", "Mac OS X", "Android", "iOS", ...
std::string Name();

// Hands the address to the system's handler. False with `error` set when it refuses.
bool OpenURL(const std::string& url, std::string* error = nullptr);

bool SetClipboardText(const std::string& text, std::string* error = nullptr);

struct Locale {
  std::string language;  // "en"
  std::string country;   // "US", or empty
};
// The user's locales, most preferred first; empty when the system tells none.
std::vector<Locale> PreferredLocales();

}  // namespace engine::Platform
