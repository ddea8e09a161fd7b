#pragma once
// Base of the analytics back ends: one component per service on the dispatcher's object. Every
// operation does nothing unless a back end overrides it; the three event forms are required.
// Dictionaries arrive by value: each back end works on its own copy.
#include <string>

#include "engine/Object.h"
#include "sdk/analytics/ParamDictionary.h"
#include "services/analytics/AnalyticsEvents.h"

using AnalyticsDictionary = sdk::ParamDictionary;

class AnalyticsPlatform : public engine::Component {
 public:
  virtual void Init() {}
  virtual void Destory() {}
  virtual void SendEvent(AnalyticsEvents eventType) = 0;
  virtual void SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) = 0;
  virtual void SendEvent(const std::string& eventType, AnalyticsDictionary parameters) = 0;
  virtual void SendUnlockAchievementEvent(const std::string& /*description*/) {}
  virtual void SendAchieveLevelEvent(const std::string& /*level*/) {}
  virtual void SendOneDayRetain() {}
  virtual void UserProperty(const std::string& /*name*/, const std::string& /*value*/) {}
  virtual void ProgressionEvent(AnalyticStatus /*name*/, const std::string& /*step1*/, const std::string& /*step2*/,
                                const std::string& /*step3*/, int32_t /*score*/) {}
};
