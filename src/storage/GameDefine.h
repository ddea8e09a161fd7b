#pragma once
// Preference key names, their defaults, fixed game settings, and the one-shot flags kept in the
// preference store.
#include <string>

#include "core/PreferenceKeys.h"

class GameDefine : public PreferenceKeys {
 public:
  // Fixed settings.
  static constexpr int WatchVideoRewardCoinsNum = 50;
  static constexpr int LuckyPlateCellNum = 8;
  static constexpr int LuckyPlateFullNum = 3;
  static constexpr const char* ExchangeStr =
      "<size=50>You need to have ${0} to exchange Amazon Gift Card or cash out with PayPal</size>";
  static constexpr const char* NoAdsNotification = "Oops! The short video is not ready!";
  static constexpr const char* GameLevelHistory = "GameLevelHistory";
  static std::string AskScreenShot();  // <data folder>/Texture/Screenshot.jpg
  static std::string TermsUrl();       // setting "terms_url"
  static std::string PrivacyUrl();     // setting "privacy_url"

  // One-shot flags, read and written through the boolean encoding.
  static bool IsRemoteChangeVibration();
  static void SetIsRemoteChangeVibration(bool value);
  static bool IsGuideGameSuccess();
  static void SetIsGuideGameSuccess(bool value);
  static bool IsFristActiveOneDay();
  static void SetIsFristActiveOneDay(bool value);
  static bool IsFirstActiveThreeDay();
  static void SetIsFirstActiveThreeDay(bool value);
  static bool IsFirstActiveSevenDay();
  static void SetIsFirstActiveSevenDay(bool value);
  static bool IsFirstUseProp();
  static void SetIsFirstUseProp(bool value);
  static bool IsFirstPass20Level();
  static void SetIsFirstPass20Level(bool value);
  static bool IsFirstPass80Level();
  static void SetIsFirstPass80Level(bool value);
};
