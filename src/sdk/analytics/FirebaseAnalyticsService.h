#pragma once
// Firebase Analytics: a dependency check that must succeed first, then events with named text
// parameters, user properties and a user id.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/analytics/ParamDictionary.h"

namespace sdk {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavilableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
const char* ToString(DependencyStatus status);

namespace FirebaseNames {
inline constexpr const char* EventUnlockAchievement = "unlock_achievement";
inline constexpr const char* ParameterAchievementId = "achievement_id";
inline constexpr const char* EventLevelUp = "level_up";
inline constexpr const char* ParameterLevel = "level";
inline constexpr const char* UserPropertySignUpMethod = "sign_up_method";
}  // namespace FirebaseNames

class FirebaseAnalyticsService {
 public:
  virtual ~FirebaseAnalyticsService() = default;
  // The check runs in the background; `done` runs on the main thread in a later frame.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual std::string AppId() const = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const TextPairs& parameters) = 0;
};

// Desktop: records to "analytics_firebase.jsonl". Settings: "firebase_app_id",
// "firebase_dependency_status" (the check's answer as its number; default 0, available).
std::unique_ptr<FirebaseAnalyticsService> CreateFirebaseAnalyticsService();

}  // namespace sdk
