#pragma once
// What every desktop analytics stand-in shares: one JSON line per call into
// "<data folder>/analytics_<service>.jsonl", written off the calling thread. The setting
// "analytics_fail_<service>" (default false) makes every report call throw instead, as a
// broken SDK would; start-up calls never fail.
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

class DesktopRecorder {
 public:
  explicit DesktopRecorder(std::string service);

  // Records a report; throws std::runtime_error while the service is set to fail.
  void Report(nlohmann::ordered_json line) const;
  // Records a start-up or configuration call.
  void Record(nlohmann::ordered_json line) const;

  const std::string& Service() const { return m_Service; }
  std::string FileName() const { return "analytics_" + m_Service + ".jsonl"; }

 private:
  std::string m_Service;
  std::string m_FailSetting;
};

// Waits until every line the stand-ins have recorded is on disk (tests).
void FlushAnalyticsFiles();

}  // namespace sdk
