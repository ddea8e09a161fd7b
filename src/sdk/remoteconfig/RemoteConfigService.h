#pragma once
// Remote configuration: defaults, a fetch of fresh values, activation of what was fetched, and
// typed reads of the active values (defaults where nothing active is known). Activated values
// survive restarts, as on the phone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

enum class FetchTaskOutcome { Completed, Faulted, Canceled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  sdk::LastFetchStatus LastFetchStatus = sdk::LastFetchStatus::Pending;
  FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
  std::string ThrottledEndTime;  // UTC "yyyy-MM-dd HH:mm:ss"; empty unless throttled
  std::string FetchTime;         // UTC "yyyy-MM-dd HH:mm:ss" of the last successful fetch
};

struct ConfigValue {
  std::string StringValue;
  // "true"/"1" (any case) read true; everything else false.
  bool BooleanValue() const;
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  // Values are stored as their text ("true", "12", ...).
  virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // `done` runs on the main thread.
  virtual void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(FetchTaskOutcome)> done) = 0;
  // Makes the last fetched values active; false when there was nothing new.
  virtual bool Activate() = 0;
  virtual ConfigInfo Info() const = 0;
  virtual ConfigValue GetValue(const std::string& key) const = 0;
  // Every key with a default or an active value, sorted.
  virtual std::vector<std::string> Keys() const = 0;
  virtual std::vector<std::string> GetKeysByPrefix(const std::string& prefix) const = 0;
};

// Desktop: fetches a JSON object from the setting "remote_config_url" over engine::Http
// (every member becomes a key; strings as they are, other values as JSON text) and keeps
// activated values in "remote_config.json" in the data folder.
std::unique_ptr<RemoteConfigService> CreateRemoteConfigService();

}  // namespace sdk
