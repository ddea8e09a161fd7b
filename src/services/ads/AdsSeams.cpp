/*
 * Forwards ad notifications to hooks that the application may set, checking each one first because
 * calling an empty std::function throws.
 */
#include "services/ads/AdsSeams.h"

#include "core/GameHooks.h"

std::function<void(bool)> AdsSeams::setAdShow;
std::function<void(const std::string&)> AdsSeams::sendAnalytics;
std::function<void()> AdsSeams::attributionAdClick;
std::function<void()> AdsSeams::attributionAdView;

void AdsSeams::SetAdShow(bool value) {
  if (setAdShow) setAdShow(value);
}

void AdsSeams::SendAnalytics(const std::string& event) {
  // The core's hook is only a fallback, so one event never reaches both.
  if (sendAnalytics) sendAnalytics(event);
  else if (GameHooks::sendAnalytics) GameHooks::sendAnalytics(event, {});
}

void AdsSeams::AttributionAdClick() {
  if (attributionAdClick) attributionAdClick();
}

void AdsSeams::AttributionAdView() {
  if (attributionAdView) attributionAdView();
}

// GameHooks is left alone, so analytics still go there afterwards if its hook is set.
void AdsSeams::Reset() {
  setAdShow = nullptr;
  sendAnalytics = nullptr;
  attributionAdClick = nullptr;
  attributionAdView = nullptr;
}
