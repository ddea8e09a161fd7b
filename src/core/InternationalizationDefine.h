#pragma once
// The game's fixed user texts. The ones naming the app or its addresses are built from the
// build's settings ("product_name", "store_listing_url", "package_name", "app_link") when read.
#include <string>

struct InternationalizationDefine {
  // "<product> is so amazing! Try it: <store listing>"
  static std::string ShareApp();
  static std::string ShareSubject();
  static constexpr const char* StrPlayGame = "Play";
  static constexpr const char* VideoLoadFail = "Sorry, a video isn't available at this time.";
  static constexpr const char* ShareAppIOS = "Zada Quillmere is so amazing! Try it";
  static constexpr const char* NoVideo = "No Video Available";
  static constexpr const char* ShareFail = "No File Or Application Found";
  static constexpr const char* InProduction = "In production";
  static constexpr const char* NextChallenge = "Next challenge at level ";
  // The store's listing address followed by the app's package id.
  static std::string PlayStore();
  static std::string appLink();
};
