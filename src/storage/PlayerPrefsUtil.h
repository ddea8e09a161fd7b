#pragma once
// Typed access to the preference store, fixing how booleans ("1"/"0"), string lists (each item
// followed by "\n"), date-times and money are kept as strings. Main thread only.
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Decimal.h"

class PlayerPrefsUtil {
 public:
  static constexpr const char* s_listSeparator = "\n";

  static bool Exists(const std::string& key);

  static std::string GetString(const std::string& key, const std::string& defalutStr = "");
  static void SetString(const std::string& key, const std::string& value);

  // True exactly when the stored text is "1"; a missing key gives `value`.
  static bool GetBool(const std::string& key, bool value = false);
  static void SetBool(const std::string& key, bool value);

  static int GetInt(const std::string& key, int defaultNum = 0);
  static void SetInt(const std::string& key, int value);

  static float GetFloat(const std::string& key, float defaultNum = 0.0f);
  static void SetFloat(const std::string& key, float value);

  // A missing key gives `dateTime` (1970-01-01 00:00:00 by default); so does stored text that
  // does not parse, which is logged.
  static DateTime GetDateTime(const std::string& key);
  static DateTime GetDateTime(const std::string& key, const DateTime& dateTime);
  static void SetDateTime(const std::string& key);  // the current UTC date-time
  static void SetDateTime(const std::string& key, const DateTime& dateTime);

  // Empty pieces are dropped on reading. An item holding "\n" would come back split.
  static std::vector<std::string> GetStringList(const std::string& key);
  static void SetStringList(const std::string& key, const std::vector<std::string>& list);
  static void SetStringList(const std::string& key, const std::vector<std::string>* list);  // null: no write

  // Money as plain decimal text; unparsable stored text gives `defaultValue` (logged).
  static Decimal GetDecimal(const std::string& key, const Decimal& defaultValue = Decimal());
  static void SetDecimal(const std::string& key, const Decimal& value);

  static void Clear();
};
