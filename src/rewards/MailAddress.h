#pragma once
// Whether a text is one plain e-mail address and nothing else: a local part, "@", a domain; no
// display name, angle brackets, comments, quotes or surrounding spaces.
#include <string_view>

bool IsPlainMailAddress(std::string_view text);
