/*
 * Keeps parameters as a list in insertion order and turns them into text or JSON. Entries come in
 * through Set, from the constructor as well, so a key occurs once and Find's first match is the
 * sole one. Plain text pairs have no such rule: in their ToJson a repeated name keeps its first
 * place and takes the last value.
 */
#include "sdk/analytics/ParamDictionary.h"

#include <charconv>

namespace sdk {

namespace {
// Joins several lambdas into one callable, so that std::visit picks the one whose parameter type
// matches the stored kind.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

std::string ParamValue::ToText() const {
  return std::visit(Overloaded{[](const std::string& s) { return s; },
                               [](int64_t v) { return std::to_string(v); },
                               [](double v) {
                                 // The shortest form of a double takes at most 24 characters, so
                                 // 32 are enough; 0.1 gives "0.1" and 2.0 gives "2".
                                 char buffer[32];
                                 auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
                                 return ec == std::errc() ? std::string(buffer, end) : std::string();
                               },
                               [](bool v) { return std::string(v ? "True" : "False"); }},
                    m_Value);
}

nlohmann::ordered_json ParamValue::ToJson() const {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, m_Value);
}

ParamDictionary::ParamDictionary(std::initializer_list<Entry> entries) {
  for (const auto& entry : entries) Set(entry.first, entry.second);
}

void ParamDictionary::Set(const std::string& key, ParamValue value) {
  for (auto& entry : m_Entries) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  m_Entries.emplace_back(key, std::move(value));
}

// The pointer refers into the list, so a Set that adds a key can invalidate it.
const ParamValue* ParamDictionary::Find(const std::string& key) const {
  for (const auto& entry : m_Entries)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

nlohmann::ordered_json ParamDictionary::ToJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : m_Entries) out[key] = value.ToJson();
  return out;
}

nlohmann::ordered_json ToJson(const TextPairs& pairs) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : pairs) out[key] = value;
  return out;
}

}  // namespace sdk
