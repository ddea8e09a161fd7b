#pragma once
// Watches the app going to the background and back: reports foreground sessions longer than
// half an hour, and ignores the trip to the background that a full-screen ad causes.
#include <string>

#include "core/DateTime.h"
#include "engine/Object.h"

class SessionManager : public engine::Component {
 public:
  static SessionManager* Instance;

  static constexpr const char* SessionCountry = "SessionCountry";
  static constexpr const char* SessionInstallTime = "SessionInstallTime";
  static constexpr const char* SessionAdId = "SessionAdId";
  static constexpr const char* SessionPlatform = "SessionPlatform";
  static constexpr const char* SessionPackage = "SessionPackage";
  static constexpr const char* SessionInstallSite = "SessionInstallSite";
  static constexpr const char* SessionInstallNetwork = "SessionInstallNetwork";
  static constexpr const char* SessionKoCompaign = "SessionKoCompaign";
  static constexpr const char* SessionCampaignIdOrAdId = "SessionCampaignIdOrAdId";
  static constexpr const char* SessionInstallCreative = "SessionInstallCreative";
  static constexpr const char* LogInstall = "LogInstall";
  static constexpr const char* AttrCache = "AttrCache";
  static constexpr const char* AdVersion = "AdVersion";

  // Sessions longer than this many whole seconds are reported.
  static constexpr long LongSessionSeconds = 1800;

  bool adShow = false;
  DateTime PaseTime;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pause) override;

  void OnAdShow(bool result) { adShow = result; }
  // The device country from the native bridge (setting "native_bridge_class" names its class).
  static std::string GetCountry();
  // Sets the ad flag on the live session object, if there is one (the ads facade's seam).
  static void SetAdShow(bool value);
};
