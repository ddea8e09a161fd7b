#pragma once
// The native share sheet: share a text or a file under a title.
#include <functional>
#include <memory>
#include <string>

namespace sdk {

class NativeShare {
 public:
  virtual ~NativeShare() = default;
  virtual void ShareText(const std::string& text, const std::string& title) = 0;
  virtual void ShareFile(const std::string& path, const std::string& title) = 0;
};

// Desktop: there is no share sheet, so the text (or the file's path) goes to the clipboard
// (SDL_SetClipboardText) and `notice` is told so in words for the player.
std::unique_ptr<NativeShare> CreateNativeShare(std::function<void(const std::string& message)> notice);

}  // namespace sdk
