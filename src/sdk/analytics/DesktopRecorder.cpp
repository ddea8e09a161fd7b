/*
 * Queues one service's calls as lines on the shared JsonLinesWriter; Report checks the failure
 * setting on each call before it reaches Record, so a failed report leaves no line.
 */
#include "sdk/analytics/DesktopRecorder.h"

#include <stdexcept>

#include "engine/Paths.h"
#include "engine/Settings.h"
#include "sdk/analytics/JsonLinesWriter.h"

namespace sdk {

// The setting's name is built from m_Service because `service` has been moved from, so m_Service
// must stay declared first.
DesktopRecorder::DesktopRecorder(std::string service)
    : m_Service(std::move(service)), m_FailSetting("analytics_fail_" + m_Service) {}

void DesktopRecorder::Report(nlohmann::ordered_json line) const {
  if (engine::Settings::GetBool(m_FailSetting, false))
    throw std::runtime_error(m_Service + " SDK failed to send " + line.value("call", std::string("a report")));
  Record(std::move(line));
}

void DesktopRecorder::Record(nlohmann::ordered_json line) const {
  JsonLinesWriter::Shared().Append(engine::Paths::DataDir() / FileName(), std::move(line));
}

void FlushAnalyticsFiles() { JsonLinesWriter::Shared().Flush(); }

}  // namespace sdk
