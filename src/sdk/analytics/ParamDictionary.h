#pragma once
// The "string to object" dictionaries analytics SDKs take: values keep their kind (text, whole
// number, real number, flag) and entries keep their insertion order, which is the order the
// services see and the order event ids are built in.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

class ParamValue {
 public:
  ParamValue() = default;
  ParamValue(std::string text) : m_Value(std::move(text)) {}
  ParamValue(const char* text) : m_Value(std::string(text)) {}
  ParamValue(int value) : m_Value(static_cast<int64_t>(value)) {}
  ParamValue(int64_t value) : m_Value(value) {}
  ParamValue(double value) : m_Value(value) {}
  ParamValue(bool value) : m_Value(value) {}

  // The value's text form: flags read "True"/"False", numbers in their shortest exact digits.
  std::string ToText() const;
  nlohmann::ordered_json ToJson() const;

  bool operator==(const ParamValue& other) const = default;

 private:
  std::variant<std::string, int64_t, double, bool> m_Value;
};

class ParamDictionary {
 public:
  using Entry = std::pair<std::string, ParamValue>;

  ParamDictionary() = default;
  ParamDictionary(std::initializer_list<Entry> entries);

  // Replaces the value of an existing key in place; a new key goes last.
  void Set(const std::string& key, ParamValue value);
  const ParamValue* Find(const std::string& key) const;
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }

  size_t size() const { return m_Entries.size(); }
  bool empty() const { return m_Entries.empty(); }
  auto begin() const { return m_Entries.begin(); }
  auto end() const { return m_Entries.end(); }

  nlohmann::ordered_json ToJson() const;
  bool operator==(const ParamDictionary& other) const = default;

 private:
  std::vector<Entry> m_Entries;
};

// Ordered text-to-text pairs, for services that only take text.
using TextPairs = std::vector<std::pair<std::string, std::string>>;
nlohmann::ordered_json ToJson(const TextPairs& pairs);

}  // namespace sdk
