/*
 * Turns game events into Flurry calls. Init builds the service with the key that the constructor
 * read from the settings, and the two overloads with parameters meet in the one taking a string
 * name, where the values become text.
 */
#include "services/analytics/FlurryPlatform.h"

#include "engine/Settings.h"

FlurryPlatform::FlurryPlatform()
    : FLURRY_API_KEY(engine::Settings::GetString("flurry_api_key")), m_Service(sdk::CreateFlurryService()) {}

void FlurryPlatform::Init() {
  sdk::FlurryAgentOptions options;
  options.crashReporting = true;
  options.logEnabled = true;
  options.logLevel = sdk::FlurryLogLevel::Verbose;
  options.apiKey = FLURRY_API_KEY;
  m_Service->Build(options);
  m_Service->SetIapReportingEnabled(false);
}

void FlurryPlatform::SendEvent(AnalyticsEvents eventType) { m_Service->LogEvent(ToString(eventType)); }

void FlurryPlatform::SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) {
  // The explicit std::string selects the overload below, so the conversion to text exists once.
  SendEvent(std::string(ToString(eventType)), std::move(parameters));
}

void FlurryPlatform::SendEvent(const std::string& eventType, AnalyticsDictionary parameters) {
  sdk::TextPairs text;
  text.reserve(parameters.size());
  // One pair per entry; an empty dictionary still logs the event, with an empty list.
  for (const auto& [key, value] : parameters) text.emplace_back(key, value.ToText());
  m_Service->LogEvent(eventType, text);
}

void FlurryPlatform::UserProperty(const std::string& name, const std::string& value) {
  m_Service->AddUserPropertyValue(name, value);
}
