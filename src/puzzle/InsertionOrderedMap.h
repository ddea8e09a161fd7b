#pragma once
// A map that iterates in insertion order. The answer order of a record is part of the game
// (guide order, hint draws, stored key order), so a sorted or hashed map will not do.
// Records hold a handful of entries, so lookup is a linear scan.
#include <algorithm>
#include <utility>
#include <vector>

template <typename Key, typename Value>
class InsertionOrderedMap {
 public:
  using Entry = std::pair<Key, Value>;

  Value* Find(const Key& key) {
    auto it = Locate(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const Value* Find(const Key& key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool Contains(const Key& key) const { return Find(key) != nullptr; }

  // Replaces the value in place when the key exists, otherwise appends it.
  Value& Set(const Key& key, Value value) {
    if (Value* existing = Find(key)) return *existing = std::move(value);
    entries_.emplace_back(key, std::move(value));
    return entries_.back().second;
  }

  bool Erase(const Key& key) {
    auto it = Locate(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }

  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  std::vector<Key> Keys() const {
    std::vector<Key> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.first);
    return keys;
  }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const InsertionOrderedMap&) const = default;

 private:
  typename std::vector<Entry>::iterator Locate(const Key& key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const Entry& e) { return e.first == key; });
  }

  std::vector<Entry> entries_;
};
