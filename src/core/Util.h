#pragma once
// Random selection, day differences, network reachability and MD5 digests.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "engine/Random.h"

class Util {
 public:
  // (d1 - d2) in days, truncated toward zero.
  static int GetDifferenceDay(const DateTime& d1, const DateTime& d2);
  // Days from the parsed date to today (UTC), by calendar date. Throws std::invalid_argument when
  // the text does not parse.
  static int GetDifferenceDay(const std::string& dateString);

  // False only when the platform reports no network (setting "network_reachable").
  static bool NetAvailable();

  // For i = 0..n-1 swaps a uniformly drawn element with element n-1-i. Not the unbiased shuffle;
  // its distribution is intended.
  template <typename T>
  static void Reshuffle(std::vector<T>& listtemp) {
    const int n = static_cast<int>(listtemp.size());
    for (int i = 0; i < n; ++i) {
      const int j = engine::Random::Range(0, n);
      using std::swap;
      swap(listtemp[static_cast<size_t>(j)], listtemp[static_cast<size_t>(n - 1 - i)]);
    }
  }

  // `count` distinct elements in drawing order; the very same list when it holds fewer.
  template <typename T>
  static std::shared_ptr<std::vector<T>> GetRandomList(std::shared_ptr<std::vector<T>> paramList, int count) {
    if (!paramList || static_cast<int>(paramList->size()) < count) return paramList;
    return std::make_shared<std::vector<T>>(GetRandomList(*paramList, count));
  }
  template <typename T>
  static std::vector<T> GetRandomList(const std::vector<T>& paramList, int count) {
    const int n = static_cast<int>(paramList.size());
    if (n < count) return paramList;
    std::vector<T> picked;
    std::unordered_set<int> drawn;
    while (static_cast<int>(picked.size()) < count) {
      const int index = engine::Random::Range(0, n);
      if (drawn.insert(index).second) picked.push_back(paramList[static_cast<size_t>(index)]);
    }
    return picked;
  }

  // Lower-case hex MD5 of the text's UTF-8 bytes.
  static std::string md5(const std::string& source);
  // Throws std::runtime_error("md5file() fail, error:" + reason + path) on failure.
  static std::string md5file(const std::string& file);
  // Throws std::runtime_error("GetMD5Hash() fail,error:" + reason) on failure.
  static std::string md5byte(const std::vector<uint8_t>& bytedata);
  // Bytes 4..11 of the MD5 of the text (UTF-8) as upper-case hex, 16 characters.
  static std::string Get16Md5Str(const std::string& ConvertString);
  // 999 -> "999", 1500 -> "1.5k", 12345 -> "12.3k", 2000000 -> "2m".
  static std::string GetNumKMStr(int Num);
};
