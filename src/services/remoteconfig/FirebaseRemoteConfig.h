#pragma once
// The game's remotely tunable settings (one: whether vibration starts on). Started by the
// Firebase analytics back end once Firebase is usable; fetches once per run and raises
// "REMOTESETTING_CALLBACK" after every completed attempt, whatever its outcome.
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "sdk/remoteconfig/RemoteConfigService.h"

class FirebaseRemoteConfig : public Singleton<FirebaseRemoteConfig> {
 public:
  static constexpr const char* config_vibrate = "qmr_config_vibrate";

  bool IsInit = false;

  FirebaseRemoteConfig();

  void Initialization();
  void FetchDataAsync();
  // True until initialised; then the active value of "qmr_config_vibrate" (default true).
  bool IsVibrate() const;
  // What the player data module applies once: none while remote configuration has not
  // started, otherwise IsVibrate.
  std::optional<bool> GetVibrate() const;

 private:
  void FetchComplete(sdk::FetchTaskOutcome outcome);
  void LogKeys() const;

  std::unique_ptr<sdk::RemoteConfigService> m_Service;
};
