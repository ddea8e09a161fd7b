// The device actions: share through the clipboard, addresses through the opener seam.
#include <SDL.h>

#include <fstream>
#include <memory>

#include "engine/App.h"
#include "services/native/NativeUtil.h"
#include "storage/GameDefine.h"
#include "test_analytics_support.h"

namespace {

// The fixture plays the host: addresses and toasts are recorded in lists instead of being opened
// or shown, so the tests can compare exactly what was asked for.
class NativeTest : public zqtest::ServicesFixture, public INativeHost {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    native = MakeSingleton<NativeUtil>(*this);
  }
  void TearDown() override {
    // The object was built with a reference to this fixture, so it is destroyed before the base
    // fixture is taken down.
    native.reset();
    ServicesFixture::TearDown();
  }
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  void ShowToast(const std::string& message) override { toasts.push_back(message); }

  std::unique_ptr<NativeUtil> native;
  std::vector<std::string> opened;
  std::vector<std::string> toasts;
};

TEST_F(NativeTest, SharingTheAppPutsTheTextOnTheClipboardAndSaysSo) {
  NativeUtil::ShareApp();
  const std::string expected =
      "Zada Quillmere is so amazing! Try it: https://play.google.com/store/apps/details?id=com.quillmere.zada";
  EXPECT_EQ(NativeUtil::ShareText(), expected);
  // SDL hands out a copy that the caller must release with SDL_free.
  char* clip = SDL_GetClipboardText();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(std::string(clip), expected);
  SDL_free(clip);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_TRUE(opened.empty());
}

TEST_F(NativeTest, TheScreenshotIsSharedOnlyWhenItExists) {
  // No picture exists yet, so the call must stay silent: no toast may claim that something was
  // shared.
  NativeUtil::ShareScreenShot();
  EXPECT_TRUE(toasts.empty());

  const std::filesystem::path shot = GameDefine::AskScreenShot();
  std::filesystem::create_directories(shot.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // shared.
  std::ofstream(shot) << "jpg";
  NativeUtil::ShareScreenShot();
  char* clip = SDL_GetClipboardText();
  // What lands on the clipboard is the path of the picture, not its contents.
  EXPECT_EQ(std::string(clip ? clip : ""), shot.string());
  SDL_free(clip);
  EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(NativeTest, PagesAndMailOpenTheirConfiguredAddresses) {
  NativeUtil::PrivacyPolicy();
  NativeUtil::TermsOfUse();
  NativeUtil::SendEmail();
  NativeUtil::GotoStore();
  // Four calls but three addresses, in call order: GotoStore adds no entry.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://quillmere.example.com/privacy.html", "https://quillmere.example.com/terms.html",
                        "mailto:support@quillmere.example.com?subject=[USERFEED]%20Ondrava%20Game"}));
}

TEST_F(NativeTest, AddressesThatAreNotWebPagesOrMailAreRefused) {
  // The mail address is refused too, because this setting has to hold a web page; mail has its own
  // path through SendEmail.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "mailto:x@example.com", "/usr/bin/xterm"}) {
    engine::Settings::Override("privacy_url", url);
    NativeUtil::PrivacyPolicy();
  }
  engine::Settings::Override("support_mail", "");
  NativeUtil::SendEmail();  // no address: nothing to write to
  EXPECT_TRUE(opened.empty());
}

TEST_F(NativeTest, ThereIsNoVibrationAndExitQuitsTheApp) {
  EXPECT_FALSE(NativeUtil::HasVibrator());
  NativeUtil::Vibrate(40);
  NativeUtil::VibrateSeries(40);
  EXPECT_TRUE(opened.empty());
  // Checked beforehand, so that the true below can only come from ApplicationExit.
  EXPECT_FALSE(engine::App::QuitRequested());
  NativeUtil::ApplicationExit();
  EXPECT_TRUE(engine::App::QuitRequested());
}

}  // namespace
