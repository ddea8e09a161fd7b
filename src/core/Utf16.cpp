/*
 * Converts text between UTF-8 and UTF-16 by walking it one code point at a time; Next moves
 * forward even over malformed input, so every loop over UTF-8 ends.
 */
#include "core/Utf16.h"

namespace Utf16 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`, advancing it; a bad sequence is U+FFFD and consumes one byte.
char32_t Next(std::string_view s, size_t& pos) {
  if (const auto cp = Decode(s, pos)) return *cp;
  ++pos;
  return kReplacement;
}

}  // namespace

std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  // The byte count is an upper limit for the code points, so the vector does not grow in the loop.
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) out.push_back(Next(utf8, pos));
  return out;
}

std::u16string FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = Next(utf8, pos);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give 0xD83D and whose lower ten bits
      // 0x200 give 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string EncodeCodePoint(char32_t cp) {
  std::string out;
  engine::Utf8::Append(out, cp);
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    // The bound on i + 1 lets a high surrogate at the very end fall through to the replacement
    // branch.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    out += EncodeCodePoint(cp);
  }
  return out;
}

size_t Length(std::string_view utf8) {
  size_t n = 0;
  for (size_t pos = 0; pos < utf8.size();) n += Next(utf8, pos) >= 0x10000 ? 2 : 1;
  return n;
}

}  // namespace Utf16
