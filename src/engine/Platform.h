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
// The clipboard's text, empty when it holds none.
std::string GetClipboardText();

// Asks for text entry (the on-screen keyboard on a phone, input methods on desktop); `area` is
// where the field sits, in window pixels, so an input method can place its window beside it.
void StartTextInput(int x, int y, int width, int height);
void StopTextInput();

struct Locale {
  std::string language;  // "en"
  std::string country;   // "US", or empty
};
// The user's locales, most preferred first; empty when the system tells none.
std::vector<Locale> PreferredLocales();

}  // namespace engine::Platform
