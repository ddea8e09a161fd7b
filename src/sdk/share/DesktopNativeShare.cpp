
/*
 * Stands in for a share sheet by copying text, or a file's path, to the clipboard and then telling
 * the player through the notice callback. Both share methods go through Copy, and the notice is
 * sent only if the copy succeeded.
 */
#include <filesystem>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "sdk/share/NativeShare.h"

namespace sdk {
namespace {

class DesktopNativeShare : public NativeShare {
 public:
  explicit DesktopNativeShare(std::function<void(const std::string&)> notice) : m_Notice(std::move(notice)) {}

  void ShareText(const std::string& text, const std::string& title) override {
    if (Copy(text, title)) Notify("Copied to the clipboard, paste it to share!");
  }

  void ShareFile(const std::string& path, const std::string& title) override {
    // With an error code the check returns false instead of throwing; a missing path and a folder
    // are both refused.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      engine::Log::Error("NativeShare: no file to share at {}", path);
      return;
    }
    if (Copy(path, title)) Notify("The file's location is on the clipboard.");
  }

 private:
  static bool Copy(const std::string& text, const std::string& title) {
    std::string error;
    if (!engine::Platform::SetClipboardText(text, &error)) {
      engine::Log::Error("NativeShare {}: clipboard unavailable: {}", title, error);
      return false;
    }
    engine::Log::Info("NativeShare {}: {}", title, text);
    return true;
  }
  void Notify(const std::string& message) {
    // Calling an empty std::function would throw, so a missing notice is simply skipped.
    if (m_Notice) m_Notice(message);
  }
  std::function<void(const std::string&)> m_Notice;
};

}  // namespace

std::unique_ptr<NativeShare> CreateNativeShare(std::function<void(const std::string&)> notice) {
  return std::make_unique<DesktopNativeShare>(std::move(notice));
}

}  // namespace sdk
