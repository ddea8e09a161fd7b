#pragma once
// What the ads tell the services around them about an ad's life: the session's ad-showing flag,
// the analytics events "AdView" and "AdClick", and the attribution SDK's ad-click and ad-view
// events. The owner of the ads hands one in; tests hand in one that records.
#include <string>

class IAdsListener {
 public:
  virtual ~IAdsListener() = default;
  // SessionManager.adShow = showing
  virtual void SetAdShow(bool showing) = 0;
  // AnalyticsManager.SendEvent with "AdView" or "AdClick"
  virtual void SendAnalytics(const std::string& event) = 0;
  virtual void AttributionAdClick() = 0;
  virtual void AttributionAdView() = 0;
};

// Hears nothing: for an ads facade whose reports nobody needs (tools, benchmarks, some tests).
class SilentAdsListener final : public IAdsListener {
 public:
  void SetAdShow(bool) override {}
  void SendAnalytics(const std::string&) override {}
  void AttributionAdClick() override {}
  void AttributionAdView() override {}
};
