#pragma once
// The Flurry agent: built once with its API key, then events (text parameters only) and user
// property values.
#include <memory>
#include <string>

#include "sdk/analytics/ParamDictionary.h"

namespace sdk {

enum class FlurryLogLevel { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6, Assert = 7 };

struct FlurryAgentOptions {
  bool crashReporting = false;
  bool logEnabled = false;
  FlurryLogLevel logLevel = FlurryLogLevel::Warn;
  std::string apiKey;
};

class FlurryService {
 public:
  virtual ~FlurryService() = default;
  virtual void Build(const FlurryAgentOptions& options) = 0;
  virtual void SetIapReportingEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const TextPairs& parameters) = 0;
  virtual void AddUserPropertyValue(const std::string& name, const std::string& value) = 0;
};

// Desktop: records to "analytics_flurry.jsonl" (the API key itself is not written out).
std::unique_ptr<FlurryService> CreateFlurryService();

}  // namespace sdk
