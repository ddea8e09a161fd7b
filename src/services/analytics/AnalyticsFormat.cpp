/*
 * Flattens event parameters into one id string and splits a link's query into parameters, with
 * helpers for splitting and measuring text.
 */
#include "services/analytics/AnalyticsFormat.h"

#include <vector>

namespace {

// Keeps empty pieces: "a&&b" gives "a", "" and "b", and empty text gives one empty piece, so the
// result is never empty.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return pieces;
    start = at + 1;
  }
}

// Length as the services count it: UTF-16 code units.
size_t Utf16Length(const std::string& text) {
  size_t units = 0;
  for (unsigned char c : text) {
    // Continuation bytes add nothing. A lead byte from 0xF0 up starts a four-byte character, which
    // takes a surrogate pair: "é" counts 1, an emoji such as "😀" 2.
    if ((c & 0xC0) == 0x80) continue;
    units += (c >= 0xF0) ? 2 : 1;
  }
  return units;
}

}  // namespace

std::optional<std::string> BuildDesignEventId(const std::string& name, const sdk::ParamDictionary* parameters) {
  std::string id = name;
  if (parameters) {
    int taken = 0;
    for (const auto& [key, value] : *parameters) {
      // Parameters 0 to 4 are added; the sixth ends the loop.
      if (taken++ == 5) break;
      id += ':';
      id += key;
      id += '_';
      id += value.ToText();
    }
  }
  if (Utf16Length(id) >= DesignEventIdLimit) return std::nullopt;
  return id;
}

sdk::ParamDictionary ParseUrlParams(const std::string& url) {
  sdk::ParamDictionary result;
  const auto halves = Split(url, '?');
  if (halves.size() != 2) return result;
  for (const auto& part : Split(halves[1], '&')) {
    const auto pair = Split(part, '=');
    if (pair.size() == 2 && !result.Contains(pair[0])) result.Set(pair[0], pair[1]);
  }
  return result;
}
