/*
 * Converts between catalogue events and their names through one table expanded from
 * ZQ_ANALYTICS_EVENTS, so an event's number is also its index.
 */
#include "services/analytics/AnalyticsEvents.h"

#include <array>

namespace {
constexpr std::array<const char*, AnalyticsEventsCount> kNames = {
#define ZQ_ANALYTICS_NAME(name) #name,
    ZQ_ANALYTICS_EVENTS(ZQ_ANALYTICS_NAME)
#undef ZQ_ANALYTICS_NAME
};
}  // namespace

const char* ToString(AnalyticsEvents value) {
  const auto index = static_cast<int>(value);
  return index >= 0 && index < AnalyticsEventsCount ? kNames[index] : "";
}

// Linear scan with an exact, case-sensitive match: "AdView" is found, "adview" gives none.
std::optional<AnalyticsEvents> AnalyticsEventsFromName(std::string_view name) {
  for (int i = 0; i < AnalyticsEventsCount; ++i)
    if (name == kNames[i]) return static_cast<AnalyticsEvents>(i);
  return std::nullopt;
}
