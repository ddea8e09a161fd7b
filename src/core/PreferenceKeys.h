/*
 * Holds the texts under which values are stored, and the starting values for some of them. Nothing
 * here reads or writes the store: a caller passes a key, and its default where one is needed, to
 * the preference calls, as GameManager does with AppFirstOpen. The texts are the link to data
 * already saved on a device, so changing one makes the old value unreachable, while renaming only
 * the constant is harmless.
 */
#pragma once
// The preference store's key names and their defaults: the one table every tier reads (the
// core's first-launch record as much as the player data module).

struct PreferenceKeys {
  // Player state keys.
  static constexpr const char* CurrentLevel = "CurrentLevel";
  // Starts at DefaultPlayerCoin, 200, and not at the 0 of unlisted keys.
  static constexpr const char* PlayerCoin = "PlayerCoin";
  static constexpr const char* PropShuffleNum = "PropShuffleNum";
  static constexpr const char* PropHintLetterNum = "PropHintLetterNum";
  static constexpr const char* PropHintZadaNum = "PropHintZadaNum";
  static constexpr const char* PiggyBankCoins = "PiggyBankCoins";
  static constexpr const char* LuckyPlateNum = "LuckyPlateNum";
  // Its default is the text "0", where PlayerCoin has a number, so the two aren't read alike.
  static constexpr const char* Balance = "Balance";
  static constexpr const char* PlayerBalanceLevel = "PlayerBalanceLevel";
  static constexpr const char* PlayerBalanceConfig = "PlayerBalanceConfig";
  static constexpr const char* CashNum = "CashNum";
  static constexpr const char* CashTotal = "CashTotal";
  // The amount of a payout request on its way to the cash server; cleared with its answer.
  static constexpr const char* PayoutInFlight = "PayoutInFlight";
  static constexpr const char* ShowBalance = "ShowBalance";
  static constexpr const char* PlayerID = "PlayerID";
  // Defaults to -1, so an unset value differs from a stored 0; PlayerID has no listed default.
  static constexpr const char* PlayerUID = "PlayerUID";
  static constexpr const char* AudioEffectState = "AudioEffectState";
  static constexpr const char* AudioMusicState = "AudioMusicState";
  static constexpr const char* VibrateState = "VibrateState";
  static constexpr const char* DailyRewardDate = "DailyRewardDate";
  static constexpr const char* DailyRewardShow = "DailyRewardShow";
  static constexpr const char* CurrentThemeId = "CurrentThemeId";
  static constexpr const char* GameComplete = "GameComplete";
  // The spelling is part of the stored key and has to stay as it is, like that of
  // SessionKoCompaign and IsFristActiveOneDay.
  static constexpr const char* ExtralFileSqlLevel = "ExtralFileSqlLevel";

  // Keys of the core and service code.
  static constexpr const char* AppFirstOpen = "AppFirstOpen";
  // GameManager::Awake writes this once, right after AppFirstOpen, whose non-empty text (a UTC
  // time in binary form, as decimal digits) stops both from being written again.
  static constexpr const char* AppFirstInstallVersion = "AppFirstInstallVersion";
  static constexpr const char* AD_ID = "AD_ID";
  static constexpr const char* ShowVideoAdNum = "ShowVideoAdNum";
  static constexpr const char* ShowInterstitialAdNum = "ShowInterstitialAdNum";
  // Defaults to 1, as GDPRUnknowState does, so a reader that falls back to 0 would see a different
  // state on a fresh install.
  static constexpr const char* gdpr = "gdpr";
  static constexpr const char* GDPRUnknowState = "GDPRUnknowState";
  static constexpr const char* SessionAdId = "SessionAdId";
  static constexpr const char* SessionPackage = "SessionPackage";
  static constexpr const char* SessionPlatform = "SessionPlatform";
  static constexpr const char* SessionInstallTime = "SessionInstallTime";
  static constexpr const char* SessionCountry = "SessionCountry";
  static constexpr const char* SessionInstallNetwork = "SessionInstallNetwork";
  static constexpr const char* SessionInstallSite = "SessionInstallSite";
  static constexpr const char* SessionKoCompaign = "SessionKoCompaign";
  static constexpr const char* SessionInstallCreative = "SessionInstallCreative";
  static constexpr const char* SessionCampaignIdOrAdId = "SessionCampaignIdOrAdId";
  static constexpr const char* AttrCache = "AttrCache";

  // Keys behind the flag properties below (suffixed: the property carries the plain name).
  static constexpr const char* IsRemoteChangeVibrationKey = "IsRemoteChangeVibration";
  // Only the constant carries the suffix: the stored text is "GuideGameSuccess", and adding "Key"
  // to it would lose the saved flag.
  static constexpr const char* GuideGameSuccessKey = "GuideGameSuccess";
  static constexpr const char* IsFristActiveOneDayKey = "IsFristActiveOneDay";
  static constexpr const char* IsFirstActiveThreeDayKey = "IsFirstActiveThreeDay";
  static constexpr const char* IsFirstActiveSevenDayKey = "IsFirstActiveSevenDay";
  static constexpr const char* IsFirstUsePropKey = "IsFirstUseProp";
  static constexpr const char* IsFirstPass20LevelKey = "IsFirstPass20Level";
  static constexpr const char* IsFirstPass80LevelKey = "IsFirstPass80Level";

  // Defaults of a fresh install (keys not listed default to 0, "" or an empty list).
  static constexpr int DefaultPlayerCoin = 200;
  // Kept as text to match a balance read as a string.
  static constexpr const char* DefaultBalance = "0";
  static constexpr int DefaultPlayerBalanceLevel = 1;
  static constexpr int DefaultPlayerUID = -1;
  static constexpr bool DefaultAudioEffectState = true;
  static constexpr bool DefaultAudioMusicState = true;
  // Vibration starts off, while both audio states start on.
  static constexpr bool DefaultVibrateState = false;
  static constexpr bool DefaultDailyRewardShow = false;
  // A theme id and not an index, so an empty string isn't the fresh-install value.
  static constexpr const char* DefaultCurrentThemeId = "bg_1";
  static constexpr int Defaultgdpr = 1;
  static constexpr int DefaultGDPRUnknowState = 1;
};
