/*
 * Keeps event numbers and event names in step by generating both from a single macro list. The
 * enum below expands the list into enumerators, and the name table expands the same list into
 * strings, in the same order. Adding an event therefore means editing the list alone, as long as
 * LoginResult stays last.
 */
#pragma once
// The catalogue of analytics events and user properties. The name sent to every service is
// the value's name exactly as spelled here.
#include <cstdint>
#include <optional>
#include <string_view>

// Position gives the number: install_site is 0 and AdView is 8. Inserting in the middle shifts all
// later numbers, and renaming an entry changes the name that is reported.
#define ZQ_ANALYTICS_EVENTS(X)                                                                      \
  X(install_site) X(install_network) X(kochava_campaign) X(install_creative) X(ActiveOneDay)        \
  X(ActiveThreeDay) X(ActiveSevenDay) X(HalfHourDuration) X(AdView) X(AdClick) X(LevelComplete50)   \
  X(GDPRRequestFail) X(GDPRRequestSuccess) X(GDPRStateChange) X(ShowGDPRPanel) X(FacebookDeepLink)  \
  X(Campaign) X(CampaignLevel) X(CampaignFrom) X(Load_Scene_Show) X(Load_Scene_End)                 \
  X(Click_Home_Setting) X(Click_Home_Theme) X(Click_Home_Balance) X(Click_Home_PlayGame)            \
  X(Home_Scene_Show) X(Click_DailyReward_Collect) X(Click_ThemeDialog_Close)                        \
  X(Click_ThemeDialog_ThemeBtn) X(Click_LuckyPlate_Close) X(Click_LuckyPlate_SpinBtn)               \
  X(Click_LuckyPlate_VideoMultipleBtn) X(Click_LuckyPlate_CollectBtn) X(Click_LuckyPlate_VideoSpinBtn) \
  X(Click_Setting_MusicSwitch) X(Click_Setting_AudioSwitch) X(Click_Setting_VibrateSwitch)          \
  X(Click_Setting_Share) X(Click_Setting_Privacy) X(Click_Setting_Terms) X(Click_Setting_Close)     \
  X(Click_ShopCart_Home) X(Click_ShopCart_Game) X(Click_FreeCoins_WatchAd_Success)                  \
  X(Click_FreeCoins_WatchAd_Error) X(Click_FreeCoins_Close) X(Click_Game_Close) X(Click_Game_Shuffle) \
  X(Click_Game_HintLetterProp) X(Click_Game_HintZadaProp) X(Click_Game_LuckyPlate) X(Play_Game_Level) \
  X(Play_Game_CompleteLevel) X(Play_Game_FirstUsePropLevel) X(Play_Game_Pass20Level)                \
  X(Play_Game_Pass80Level) X(Show_DailyReward) X(Show_FreeCoins) X(Show_LuckyPlate)                 \
  X(Show_ThemeDialog) X(Show_Game_ExtralZada) X(Show_Game_Dictionary) X(ShowCashOutPanel)           \
  X(ShowMakeMoneyPanel) X(Duration_First_Run_Game) X(Game_Run_Frame) X(LoginResult)

enum class AnalyticsEvents : int32_t {
#define ZQ_ANALYTICS_ENUM(name) name,
  ZQ_ANALYTICS_EVENTS(ZQ_ANALYTICS_ENUM)
#undef ZQ_ANALYTICS_ENUM
};

// Derived from the last entry. An event added after LoginResult would leave this too small, and
// the name table would no longer compile because it would have more initialisers than elements.
inline constexpr int AnalyticsEventsCount = static_cast<int>(AnalyticsEvents::LoginResult) + 1;

// The value's name ("" for a number outside the catalogue).
const char* ToString(AnalyticsEvents value);
// The inverse of ToString for catalogue names; an unknown name, the empty one included, gives
// none.
std::optional<AnalyticsEvents> AnalyticsEventsFromName(std::string_view name);

// Status of a progression report.
enum class AnalyticStatus : int32_t { Start = 0, Fail = 1, Complete = 2 };
