#pragma once
// Bus events raised by the ads facade; AdsWrapper exposes them as its own constants.
// None of them carries a payload.

struct AdsWrapperEvents {
  static constexpr const char* ADS_VIDEO_LOAD_READY = "ADS_VIDEO_LOAD_READY";
  static constexpr const char* ADS_INTERSTITAL_LOAD_READY = "ADS_INTERSTITAL_LOAD_READY";
  static constexpr const char* ADS_INTERSTITAL_LOAD_FAIL = "ADS_INTERSTITAL_LOAD_FAIL";
  static constexpr const char* ADS_INTERSTITAL_SHOW_FAIL = "ADS_INTERSTITAL_SHOW_FAIL";
  static constexpr const char* ADS_INTERSTITAL_OPEN = "ADS_INTERSTITAL_OPEN";
  static constexpr const char* ADS_INTERSTITAL_CLOSE = "ADS_INTERSTITAL_CLOSE";
  static constexpr const char* ADS_REWARD_OPEN = "ADS_REWARD_OPEN";
  static constexpr const char* ADS_REWARD_CLOSE = "ADS_REWARD_CLOSE";
  static constexpr const char* ADS_REWARD_SHOW_FAIL = "ADS_REWARD_SHOW_FAIL";
};
