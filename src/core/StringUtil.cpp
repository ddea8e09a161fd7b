/*
 * Matches, measures and cuts UTF-8 text without keeping any state. The pattern methods compile a
 * std::regex on each call and match byte by byte, so a dot takes one byte of a multi-byte
 * character. The measuring and cutting methods decode through Utf16 first, either to code points
 * or to 16-bit units, so their positions are not byte offsets.
 */
#include "core/StringUtil.h"

#include <regex>
#include <stdexcept>

#include "core/Utf16.h"

namespace {

int Weight(char32_t cp) { return (cp < 0x80 && cp != U'?') ? 1 : 2; }

// The range at the end stops at U+200A, so the zero-width space U+200B is kept.
bool IsTrimmable(char32_t cp) {
  switch (cp) {
    case U' ': case U'\t': case U'\n': case U'\v': case U'\f': case U'\r':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

}  // namespace

// Leading zeros pass ("007"); the empty string matches the pattern but is refused by
// QuickValidate.
bool StringUtil::IsNumberID(const std::string& inputstr) { return QuickValidate("^[1-9]*[0-9]*$", inputstr); }

bool StringUtil::QuickValidate(const std::string& experss, const std::string& value) {
  if (value.empty()) return false;
  return std::regex_search(value, std::regex(experss));
}

std::string StringUtil::FiltrationString(const std::string& experss, const std::string& value) {
  if (experss.empty() || value.empty()) return "未知";
  std::regex re(experss);
  std::string out;
  // With no match the result is an empty string, not the placeholder used for empty arguments.
  for (auto it = std::sregex_iterator(value.begin(), value.end(), re); it != std::sregex_iterator(); ++it)
    out += it->str();
  return out;
}

std::string StringUtil::ReplaceString(const std::string& strSource, const std::string& strOld,
                                      const std::string& strNew) {
  // strOld is a pattern and strNew a format: "$1" or "$&" in it expands to the matched text, and
  // "$$" gives a plain dollar sign.
  return std::regex_replace(strSource, std::regex(strOld), strNew);
}

std::string StringUtil::GetRepleseStr(const std::string& Input, int Start, int Length, const std::string& ReplaceStr) {
  std::u16string text = Utf16::FromUtf8(Input);
  // Both values are widened before adding, so two large ints cannot overflow past the check.
  if (Start < 0 || Length < 0 || static_cast<size_t>(Start) + static_cast<size_t>(Length) > text.size())
    throw std::out_of_range("Start");
  if (Length == 0) return Input;  // an empty needle matches nowhere sensible
  const std::u16string needle = text.substr(static_cast<size_t>(Start), static_cast<size_t>(Length));
  std::u16string mask;
  const std::u16string unit = Utf16::FromUtf8(ReplaceStr);
  for (int i = 0; i < Length; ++i) mask += unit;
  std::u16string out;
  size_t pos = 0;
  // The search runs over text, not out, so inserted masks are never matched again. "abcabc" with
  // Start 0, Length 2 and "*" has the needle "ab" and gives "**c**c".
  for (size_t hit; (hit = text.find(needle, pos)) != std::u16string::npos; pos = hit + needle.size()) {
    out.append(text, pos, hit - pos);
    out += mask;
  }
  out.append(text, pos);
  return Utf16::ToUtf8(out);
}

int StringUtil::StringLength(const std::string& inputstr) {
  int total = 0;
  for (char32_t cp : Utf16::CodePoints(inputstr)) total += Weight(cp);
  return total;
}

std::string StringUtil::ClipString(const std::string& inputString, int len) {
  std::string out;
  int width = 0;
  for (char32_t cp : Utf16::CodePoints(inputString)) {
    out += Utf16::EncodeCodePoint(cp);
    width += Weight(cp);
    // Tested after appending, so one character is kept even for len 0, and a wide one may
    // overshoot: len 3 keeps two wide characters, width 4.
    if (width >= len) break;
  }
  if (static_cast<long long>(len) < 2 * static_cast<long long>(Utf16::Length(inputString))) out += "...";
  return out;
}

int StringUtil::GetStrCount(const std::string& strOriginal, const std::string& strSymbol) {
  if (strSymbol.empty()) return 0;
  int count = 0;
  // Stepping by one byte finds overlaps: "aa" occurs twice in "aaa".
  for (size_t pos = strOriginal.find(strSymbol); pos != std::string::npos; pos = strOriginal.find(strSymbol, pos + 1))
    ++count;
  return count;
}

int StringUtil::GetLastIndexOf(const std::string& strSource, const std::string& idxstr) {
  const size_t pos = strSource.rfind(idxstr);
  if (pos == std::string::npos) return -1;
  // rfind gives a byte offset; measuring the prefix converts it to 16-bit units.
  return static_cast<int>(Utf16::Length(std::string_view(strSource).substr(0, pos)));
}

std::string StringUtil::ByteToString(const std::vector<uint8_t>& sByte) {
  // Decoded before trimming because white space such as U+3000 takes several bytes.
  std::vector<char32_t> cps = Utf16::CodePoints(std::string_view(reinterpret_cast<const char*>(sByte.data()), sByte.size()));
  size_t begin = 0, end = cps.size();
  while (begin < end && IsTrimmable(cps[begin])) ++begin;
  while (end > begin && IsTrimmable(cps[end - 1])) --end;
  std::string out;
  for (size_t i = begin; i < end; ++i) out += Utf16::EncodeCodePoint(cps[i]);
  return out;
}
