#pragma once
// Text helpers for answer words: a board cell holds one UTF-16 unit, the catalogue is UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace WordText {

// None for malformed UTF-8 (bad sequences, overlongs, surrogates encoded in UTF-8).
std::optional<std::u16string> ToUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD so the result is always valid UTF-8.
std::string ToUtf8(std::u16string_view utf16);
std::string ToUtf8(char16_t unit);

// Upper-cases ASCII, Latin-1, Greek and Cyrillic letters; other bytes pass through unchanged.
std::string ToUpper(std::string_view utf8);

// Length in UTF-16 units (the unit a cell holds); malformed UTF-8 counts its bytes.
size_t Utf16Length(std::string_view utf8);

}  // namespace WordText
