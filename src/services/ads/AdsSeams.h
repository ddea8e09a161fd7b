#pragma once
// Where the ads code reaches services that are not its own: the session's ad-showing flag,
// the analytics dispatcher and the attribution SDK. The application wires them; unwired seams
// do nothing (analytics falls back to the core's analytics hook).
#include <functional>
#include <string>

struct AdsSeams {
  // SessionManager.adShow = value
  static std::function<void(bool)> setAdShow;
  // AnalyticsManager.SendEvent with "AdView" or "AdClick"
  static std::function<void(const std::string& event)> sendAnalytics;
  // The attribution SDK's standard ad-click and ad-view events.
  static std::function<void()> attributionAdClick;
  static std::function<void()> attributionAdView;

  static void SetAdShow(bool value);
  static void SendAnalytics(const std::string& event);
  static void AttributionAdClick();
  static void AttributionAdView();
  static void Reset();
};
