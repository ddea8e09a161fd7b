/*
 * Builds the screenshot path, reads two links from the settings, and defines the getter and setter
 * of each one-shot flag on top of PlayerPrefsUtil.
 */
#include "storage/GameDefine.h"

#include "engine/Paths.h"
#include "engine/Settings.h"
#include "storage/PlayerPrefsUtil.h"

std::string GameDefine::AskScreenShot() { return engine::Paths::DataDir().string() + "/Texture/Screenshot.jpg"; }

std::string GameDefine::TermsUrl() { return engine::Settings::GetString("terms_url"); }

std::string GameDefine::PrivacyUrl() { return engine::Settings::GetString("privacy_url"); }

// ZQ_FLAG(IsFirstUseProp, ...) defines IsFirstUseProp() and SetIsFirstUseProp(bool), both on the
// same key. The default goes to the getter alone; the setter stores just the value it is given.
#define ZQ_FLAG(Name, Key, Default)                                                  \
  bool GameDefine::Name() { return PlayerPrefsUtil::GetBool(Key, Default); }          \
  void GameDefine::Set##Name(bool value) { PlayerPrefsUtil::SetBool(Key, value); }

ZQ_FLAG(IsRemoteChangeVibration, IsRemoteChangeVibrationKey, true)
ZQ_FLAG(IsGuideGameSuccess, GuideGameSuccessKey, false)
ZQ_FLAG(IsFristActiveOneDay, IsFristActiveOneDayKey, true)
ZQ_FLAG(IsFirstActiveThreeDay, IsFirstActiveThreeDayKey, true)
ZQ_FLAG(IsFirstActiveSevenDay, IsFirstActiveSevenDayKey, true)
ZQ_FLAG(IsFirstUseProp, IsFirstUsePropKey, true)
ZQ_FLAG(IsFirstPass20Level, IsFirstPass20LevelKey, true)
ZQ_FLAG(IsFirstPass80Level, IsFirstPass80LevelKey, true)

#undef ZQ_FLAG
