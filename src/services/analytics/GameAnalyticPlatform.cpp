/*
 * Funnels the three SendEvent overloads through Design, which folds a name and its parameters into
 * a single event id, and translates the game's progress reports into GameAnalytics progression
 * events.
 */
#include "services/analytics/GameAnalyticPlatform.h"

#include "services/analytics/AnalyticsFormat.h"

GameAnalyticPlatform::GameAnalyticPlatform() : m_Service(sdk::CreateGameAnalyticsService()) {}

void GameAnalyticPlatform::Init() { m_Service->Initialize(); }

void GameAnalyticPlatform::Design(const std::string& name, const AnalyticsDictionary* parameters) {
  // BuildDesignEventId can return nothing, in which case the event is dropped.
  if (auto id = BuildDesignEventId(name, parameters)) m_Service->NewDesignEvent(*id);
}

void GameAnalyticPlatform::SendEvent(AnalyticsEvents eventType) { Design(ToString(eventType), nullptr); }

void GameAnalyticPlatform::SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) {
  // Points at this call's own copy, which lives until Design returns.
  Design(ToString(eventType), &parameters);
}

void GameAnalyticPlatform::SendEvent(const std::string& eventType, AnalyticsDictionary parameters) {
  Design(eventType, &parameters);
}

void GameAnalyticPlatform::ProgressionEvent(AnalyticStatus name, const std::string& step1, const std::string& step2,
                                            const std::string& step3, int32_t score) {
  sdk::GAProgressionStatus status = sdk::GAProgressionStatus::Start;
  switch (name) {
    case AnalyticStatus::Start: status = sdk::GAProgressionStatus::Start; break;
    case AnalyticStatus::Fail: status = sdk::GAProgressionStatus::Fail; break;
    case AnalyticStatus::Complete: status = sdk::GAProgressionStatus::Complete; break;
  }
  // A negative score means there is none: -1 sends the steps alone, while 0 is a real score and is
  // sent.
  if (score < 0) {
    m_Service->NewProgressionEvent(status, step1, step2, step3);
  } else {
    m_Service->NewProgressionEvent(status, step1, step2, step3, score);
  }
}
