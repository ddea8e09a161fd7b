#include "core/ExtensionMethod.h"

#include <chrono>

#include "core/Utf16.h"

std::mt19937& ExtensionMethod::ShuffleGenerator() {
  thread_local std::mt19937 gen(
      static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return gen;
}

void ExtensionMethod::Sort(std::vector<std::string>& list, bool isForward) {
  std::stable_sort(list.begin(), list.end(), [isForward](const std::string& a, const std::string& b) {
    return isForward ? Compare(a, b) < 0 : Compare(a, b) > 0;
  });
}

int ExtensionMethod::Compare(const std::string& s1, const std::string& s2) {
  const std::u16string a = Utf16::FromUtf8(s1), b = Utf16::FromUtf8(s2);
  if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

int ExtensionMethod::Total(const std::vector<std::string>& list, bool addSpace) {
  int total = 0;
  for (const auto& s : list) total += static_cast<int>(Utf16::Length(s));
  // Spaces go between items, so an empty list has none.
  if (addSpace && !list.empty()) total += static_cast<int>(list.size()) - 1;
  return total;
}
