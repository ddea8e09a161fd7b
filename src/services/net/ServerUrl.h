#pragma once
// Where requests may go. The cash server receives the player's identity and mail address, so
// plain http is accepted only for the loopback development server.
#include <string>
#include <string_view>

namespace ServerUrl {

// https to any host, or http to 127.0.0.1, localhost or [::1] (engine::Http holds the rule and
// applies it to every redirect too).
bool IsAllowed(std::string_view url);
// `base` without trailing slashes, then `path`.
std::string Join(std::string_view base, std::string_view path);

}  // namespace ServerUrl
