#pragma once
// Conversions between the game's UTF-8 texts and the 16-bit units some rules count in.
// Malformed UTF-8 decodes to U+FFFD, one per bad byte.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Utf8.h"

namespace Utf16 {

// The game's one UTF-8 decoder (engine/Utf8.h): the code point at `pos`, advancing past it; none
// (and `pos` unchanged) for a malformed sequence.
inline std::optional<char32_t> Decode(std::string_view utf8, size_t& pos) { return engine::Utf8::DecodeAt(utf8, pos); }

std::vector<char32_t> CodePoints(std::string_view utf8);
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);  // unpaired surrogates become U+FFFD
std::string EncodeCodePoint(char32_t cp);
// Length in 16-bit units.
size_t Length(std::string_view utf8);

}  // namespace Utf16
