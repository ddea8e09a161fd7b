/*
 * Passes events to the engine analytics service, logging each name first; the service is created
 * with the component and enabled in Init.
 */
#include "services/analytics/EngineAnalyticsPlatform.h"

#include "engine/Log.h"

EngineAnalyticsPlatform::EngineAnalyticsPlatform() : m_Service(sdk::CreateEngineAnalyticsService()) {}

void EngineAnalyticsPlatform::Init() { m_Service->SetEnabled(true); }

void EngineAnalyticsPlatform::SendEvent(AnalyticsEvents eventType) {
  engine::Log::Info("EngineAnalyticsPlatform : {}", ToString(eventType));
  m_Service->CustomEvent(ToString(eventType));
}

void EngineAnalyticsPlatform::SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) {
  // Converts to the text form, which does the logging and sending, so one report writes one log
  // line.
  SendEvent(std::string(ToString(eventType)), std::move(parameters));
}

void EngineAnalyticsPlatform::SendEvent(const std::string& eventType, AnalyticsDictionary parameters) {
  engine::Log::Info("EngineAnalyticsPlatform : {}", eventType);
  m_Service->CustomEvent(eventType, parameters);
}
