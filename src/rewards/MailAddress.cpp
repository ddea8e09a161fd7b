/*
 * Checks an address by shape alone, without looking up the domain. IsPlainMailAddress splits the
 * text at its single "@", then DotAtom checks the characters and dots on both sides, and
 * DomainLabelsOk adds the rules that hold for each part of the domain.
 */
#include "rewards/MailAddress.h"

#include <cstring>

namespace {

// Characters of an unquoted local part (RFC 5322 atext).
bool IsAtext(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating null of its list, so '\0' has to be ruled out first.
  return c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

// Dot-separated runs of `ok` characters: no empty run, so no leading, trailing or double dot.
template <typename Pred>
bool DotAtom(std::string_view s, Pred ok) {
  if (s.empty()) return false;
  bool runHasChars = false;
  for (char c : s) {
    if (c == '.') {
      if (!runHasChars) return false;
      runHasChars = false;
    } else if (ok(c)) {
      runHasChars = true;
    } else {
      return false;
    }
  }
  return runHasChars;
}

// Checks length and hyphens label by label: "my-site.com" passes, "-site.com" and "site-.com" do
// not. A domain without a dot is one label and can pass.
bool DomainLabelsOk(std::string_view domain) {
  size_t start = 0;
  while (start <= domain.size()) {
    size_t dot = domain.find('.', start);
    std::string_view label = domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

}  // namespace

bool IsPlainMailAddress(std::string_view text) {
  if (text.size() > 254) return false;
  const size_t at = text.find('@');
  // Exactly one "@" is accepted; a second one anywhere refuses the text.
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = text.substr(0, at), domain = text.substr(at + 1);
  if (local.size() > 64 || !DotAtom(local, IsAtext)) return false;
  auto hostChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; };
  return DotAtom(domain, hostChar) && DomainLabelsOk(domain);
}
