/*
 * Wraps SDL's platform calls in standard strings, vectors and bools, turning its null results into
 * fallbacks and its nonzero codes into false.
 */
#include "engine/Platform.h"

#include <SDL.h>

namespace engine::Platform {

std::string Name() {
  const char* name = SDL_GetPlatform();
  return name && *name ? name : "desktop";
}

bool OpenURL(const std::string& url, std::string* error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

bool SetClipboardText(const std::string& text, std::string* error) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

std::string GetClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // The caller owns SDL's buffer, so it is freed here, after the copy; SDL_free accepts null.
  SDL_free(text);
  return out;
}

void StartTextInput(int x, int y, int width, int height) {
  SDL_Rect area{x, y, width, height};
  SDL_SetTextInputRect(&area);
  SDL_StartTextInput();
}

void StopTextInput() { SDL_StopTextInput(); }

std::vector<Locale> PreferredLocales() {
  std::vector<Locale> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  // SDL ends the array with an entry whose language is null; a null country becomes an empty
  // string.
  for (const SDL_Locale* l = locales; l->language; ++l) out.push_back({l->language, l->country ? l->country : ""});
  SDL_free(locales);
  return out;
}

}  // namespace engine::Platform
