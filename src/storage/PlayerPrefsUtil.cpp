/*
 * Maps each typed value onto the string, int or float calls of engine::Preferences. Strings, ints
 * and floats pass straight through, while booleans, date-times, decimals and lists are converted
 * to text on writing and back on reading. Date-time and decimal reads fall back to the caller's
 * default when the text does not parse.
 */
#include "storage/PlayerPrefsUtil.h"

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace prefs = engine::Preferences;

bool PlayerPrefsUtil::Exists(const std::string& key) { return prefs::HasKey(key); }

std::string PlayerPrefsUtil::GetString(const std::string& key, const std::string& defalutStr) {
  return prefs::GetString(key, defalutStr);
}

void PlayerPrefsUtil::SetString(const std::string& key, const std::string& value) { prefs::SetString(key, value); }

bool PlayerPrefsUtil::GetBool(const std::string& key, bool value) {
  // The default is turned into the same text form, so a missing key goes through the same
  // comparison. Stored text such as "true" reads as false.
  return prefs::GetString(key, value ? "1" : "0") == "1";
}

void PlayerPrefsUtil::SetBool(const std::string& key, bool value) { prefs::SetString(key, value ? "1" : "0"); }

int PlayerPrefsUtil::GetInt(const std::string& key, int defaultNum) { return prefs::GetInt(key, defaultNum); }

void PlayerPrefsUtil::SetInt(const std::string& key, int value) { prefs::SetInt(key, value); }

float PlayerPrefsUtil::GetFloat(const std::string& key, float defaultNum) { return prefs::GetFloat(key, defaultNum); }

void PlayerPrefsUtil::SetFloat(const std::string& key, float value) { prefs::SetFloat(key, value); }

DateTime PlayerPrefsUtil::GetDateTime(const std::string& key) { return GetDateTime(key, DateTime(1970, 1, 1)); }

DateTime PlayerPrefsUtil::GetDateTime(const std::string& key, const DateTime& dateTime) {
  // Checked first so that a missing key returns the default quietly and only damaged text is
  // logged.
  if (!prefs::HasKey(key)) return dateTime;
  const std::string text = prefs::GetString(key);
  if (auto parsed = DateTime::Parse(text)) return *parsed;
  engine::Log::Error("preference {} holds no date-time: \"{}\"", key, text);
  return dateTime;
}

void PlayerPrefsUtil::SetDateTime(const std::string& key) { SetDateTime(key, DateTime::UtcNow()); }

void PlayerPrefsUtil::SetDateTime(const std::string& key, const DateTime& dateTime) {
  prefs::SetString(key, dateTime.ToRoundTripString());
}

std::vector<std::string> PlayerPrefsUtil::GetStringList(const std::string& key) {
  const std::string text = prefs::GetString(key, "");
  std::vector<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(s_listSeparator, start);
    // Text without a final separator still yields its last piece: "a\n\nb" gives a and b.
    if (end == std::string::npos) end = text.size();
    if (end > start) items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

void PlayerPrefsUtil::SetStringList(const std::string& key, const std::vector<std::string>& list) {
  std::string text;
  for (const auto& item : list) {
    text += item;
    // The separator follows the last item too: a and b become "a\nb\n". An empty list is stored as
    // empty text and reads back empty.
    text += s_listSeparator;
  }
  prefs::SetString(key, text);
}

void PlayerPrefsUtil::SetStringList(const std::string& key, const std::vector<std::string>* list) {
  if (list) SetStringList(key, *list);
}

Decimal PlayerPrefsUtil::GetDecimal(const std::string& key, const Decimal& defaultValue) {
  // As for date-times, absence is not an error; only unparsable text is logged.
  if (!prefs::HasKey(key)) return defaultValue;
  const std::string text = prefs::GetString(key);
  if (auto parsed = Decimal::Parse(text)) return *parsed;
  engine::Log::Error("preference {} holds no decimal: \"{}\"", key, text);
  return defaultValue;
}

void PlayerPrefsUtil::SetDecimal(const std::string& key, const Decimal& value) {
  prefs::SetString(key, value.ToString());
}

void PlayerPrefsUtil::Clear() { prefs::DeleteAll(); }
