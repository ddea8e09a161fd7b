#pragma once
// Text the back ends derive from reports: GameAnalytics design-event ids and the parameters of
// a deep link.
#include <optional>
#include <string>

#include "sdk/analytics/ParamDictionary.h"

// The event name, then ":key_value" for each of the first five parameters in order. None when
// the id would be 64 characters or longer, which the service refuses.
std::optional<std::string> BuildDesignEventId(const std::string& name, const sdk::ParamDictionary* parameters);
inline constexpr size_t DesignEventIdLimit = 64;

// The query of a link as key -> value, raw as written: empty unless the link has exactly one
// "?"; parts without exactly one "=" are skipped; a repeated key keeps its first value.
sdk::ParamDictionary ParseUrlParams(const std::string& url);
