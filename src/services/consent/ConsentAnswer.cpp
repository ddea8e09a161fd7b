/*
 * Looks at the text after the key's first occurrence.
 */
#include "services/consent/ConsentAnswer.h"

namespace ConsentAnswer {

bool IsInArea(std::string_view answer) {
  const size_t at = answer.find(Key);
  if (at == std::string_view::npos) return false;
  std::string_view rest = answer.substr(at + Key.size());
  const size_t first = rest.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string_view::npos) return false;
  // A case-sensitive prefix test: " true}" passes, while "True" and "\"true\"" do not.
  return rest.substr(first).starts_with("true");
}

}  // namespace ConsentAnswer
