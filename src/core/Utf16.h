#pragma once
// Conversions between the game's UTF-8 texts and the 16-bit units some rules count in.
// Malformed UTF-8 decodes to U+FFFD, one per bad byte.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Utf16 {

// The one UTF-8 decoder: the code point at `pos`, advancing past it; none (and `pos` unchanged)
// for a malformed sequence (bad or truncated bytes, overlongs, encoded surrogates, > U+10FFFF).
// Inline: the catalogue and the board decode every letter through it.
inline std::optional<char32_t> Decode(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (pos + extra >= s.size()) return std::nullopt;
  for (size_t i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  pos += extra + 1;
  return cp;
}

std::vector<char32_t> CodePoints(std::string_view utf8);
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);  // unpaired surrogates become U+FFFD
std::string EncodeCodePoint(char32_t cp);
// Length in 16-bit units.
size_t Length(std::string_view utf8);

}  // namespace Utf16
