#pragma once
// Measuring, matching and cutting texts (UTF-8). Patterns are ECMAScript regular expressions;
// a malformed pattern throws std::regex_error. Positions and lengths count 16-bit units.
#include <cstdint>
#include <string>
#include <vector>

class StringUtil {
 public:
  static bool IsNumberID(const std::string& inputstr);
  // Whether the pattern matches somewhere in `value`; false for an empty value.
  static bool QuickValidate(const std::string& experss, const std::string& value);
  // Every match concatenated in order; "未知" when either argument is empty.
  static std::string FiltrationString(const std::string& experss, const std::string& value);
  static std::string ReplaceString(const std::string& strSource, const std::string& strOld, const std::string& strNew);
  // Masks every occurrence of the `Length` units at `Start` with ReplaceStr repeated `Length`
  // times. Throws std::out_of_range when the range is outside the text.
  static std::string GetRepleseStr(const std::string& Input, int Start, int Length, const std::string& ReplaceStr);
  // Display width: 1 per ASCII character, 2 for every other character and for "?".
  static int StringLength(const std::string& inputstr);
  // Keeps characters until their width reaches `len`, then adds "..." when `len` is under twice
  // the text's length.
  static std::string ClipString(const std::string& inputString, int len);
  // Occurrences of strSymbol, overlapping ones included (0 for an empty symbol).
  static int GetStrCount(const std::string& strOriginal, const std::string& strSymbol);
  static int GetLastIndexOf(const std::string& strSource, const std::string& idxstr);
  // Bytes as UTF-8 (bad sequences become U+FFFD), trimmed of surrounding white space.
  static std::string ByteToString(const std::vector<uint8_t>& sByte);
};
