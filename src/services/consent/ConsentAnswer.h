#pragma once
// Reads the ad-consent service's answer by text search rather than as JSON: the device is in
// the area when `is_request_in_eea_or_unknown":` is followed (after white space) by "true".
// Anything else, including a missing key or nothing after it, counts as outside.
#include <string_view>

namespace ConsentAnswer {

inline constexpr std::string_view Key = "is_request_in_eea_or_unknown\":";

bool IsInArea(std::string_view answer);

}  // namespace ConsentAnswer
