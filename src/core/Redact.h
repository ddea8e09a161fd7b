#pragma once
// Log forms of identifying texts. The log file is kept and may be shared, so it never holds the
// advertising id, the device id or a whole server answer; a short fingerprint of an id still
// lets two lines of the same player be matched while debugging.
#include <string>
#include <string_view>

namespace Redact {

// "id#1b2c3d4e/36": a fingerprint of the text and its length; "(empty)" for "".
std::string Id(std::string_view id);

// A server answer or error text: a JSON object shows its members, with numbers, booleans and
// the server's messages ("msg", "state") as they are and every other text as Id(); a short
// single line of plain text keeps its words but not its id-like runs; anything else only its size.
std::string Answer(std::string_view text);

}  // namespace Redact
