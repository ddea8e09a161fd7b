/*
 * Passes the address check on to engine::Http and joins addresses as plain text, so `path` must
 * bring its own leading slash.
 */
#include "services/net/ServerUrl.h"

#include "engine/Http.h"

namespace ServerUrl {

bool IsAllowed(std::string_view url) { return engine::Http::IsAllowed(url); }

std::string Join(std::string_view base, std::string_view path) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return std::string(base) + std::string(path);
}

}  // namespace ServerUrl
