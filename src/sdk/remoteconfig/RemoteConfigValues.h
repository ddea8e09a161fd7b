#pragma once
// Reads a remote-configuration answer: a JSON object whose members become key -> text (strings
// as they are, anything else as its JSON text).
#include <map>
#include <string>

namespace sdk {

// False (logged) when the answer is malformed, too large or too deep, or not an object.
bool ReadRemoteConfigValues(const std::string& body, std::map<std::string, std::string>& out);

}  // namespace sdk
