/*
 * Converts, upper-cases and measures words on top of Utf16, with a different answer to malformed
 * bytes in each function: ToUtf16 gives up, ToUpper copies them and Utf16Length counts one per
 * byte.
 */
#include "core/WordText.h"

#include "core/Utf16.h"

namespace WordText {
namespace {

void AppendUtf8(std::string& out, char32_t cp) { out += Utf16::EncodeCodePoint(cp); }

char32_t UpperOf(char32_t cp) {
  if (cp >= U'a' && cp <= U'z') return cp - 0x20;
  // 0xF7 is the division sign, which sits among the Latin-1 letters but has no upper case.
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
  // The capital of this letter lies outside Latin-1, so no fixed offset reaches it.
  if (cp == 0xFF) return 0x178;
  if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return cp - 0x20;
  // Final sigma shares its capital with 0x3C3; subtracting 0x20 would give 0x3A2, which is no
  // letter.
  if (cp == 0x3C2) return 0x3A3;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
  if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
  return cp;
}

}  // namespace

std::optional<std::u16string> ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const auto cp = Utf16::Decode(utf8, pos);
    if (!cp) return std::nullopt;
    if (*cp < 0x10000) {
      out += static_cast<char16_t>(*cp);
    } else {
      const char32_t v = *cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view utf16) { return Utf16::ToUtf8(utf16); }

std::string ToUtf8(char16_t unit) { return ToUtf8(std::u16string_view(&unit, 1)); }

std::string ToUpper(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t before = pos;
    if (const auto cp = Utf16::Decode(utf8, pos)) {
      AppendUtf8(out, UpperOf(*cp));
    } else {
      // A failed Decode leaves `pos` where it was, so one byte is copied and skipped by hand;
      // without the step the loop would never end.
      out += utf8[before];
      pos = before + 1;
    }
  }
  return out;
}

size_t Utf16Length(std::string_view utf8) {
  size_t length = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    if (const auto cp = Utf16::Decode(utf8, pos)) {
      length += *cp >= 0x10000 ? 2 : 1;
    } else {
      ++length;
      ++pos;
    }
  }
  return length;
}

}  // namespace WordText
