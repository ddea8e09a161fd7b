/*
 * Converts a colour to hex text and back, one channel at a time through whole bytes. Values
 * survive a round trip only to the nearest 1/255.
 */
#include "puzzle/ColorHex.h"

#include <cmath>

namespace {

// Half steps round away from zero: 0.5 gives 127.5, so 128, written as "80".
int ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also catches NaN
  if (channel >= 1.0f) return 255;
  return static_cast<int>(std::lround(channel * 255.0f));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string ColorToHex(const Color& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float channel : {color.r, color.g, color.b, color.a}) {
    const int value = ToByte(channel);
    out += kDigits[value >> 4];
    out += kDigits[value & 0xF];
  }
  return out;
}

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text.front() != '#') return std::nullopt;
  float channels[4] = {0, 0, 0, 1};
  // Seven characters run i from 0 to 2 and leave alpha at its preset 1; nine reach i = 3 and
  // overwrite it.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexValue(text[1 + i * 2]);
    const int low = HexValue(text[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}
