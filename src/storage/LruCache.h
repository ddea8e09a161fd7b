#pragma once
// A map with a fixed capacity that lets its least recently used entry go to make room.
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

template <typename Key, typename Value>
class LruCache {
 public:
  explicit LruCache(size_t capacity) : m_capacity(capacity == 0 ? 1 : capacity) {}

  // The cached value, now the most recently used; null when absent.
  Value* Get(const Key& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    m_order.splice(m_order.begin(), m_order, it->second);
    return &it->second->second;
  }
  bool Contains(const Key& key) const { return m_index.count(key) != 0; }

  // Inserts or replaces; a full cache first drops its least recently used entry.
  Value& Put(const Key& key, Value value) {
    if (Value* existing = Get(key)) return *existing = std::move(value);
    if (m_order.size() >= m_capacity) {
      m_index.erase(m_order.back().first);
      m_order.pop_back();
    }
    m_order.emplace_front(key, std::move(value));
    m_index[key] = m_order.begin();
    return m_order.front().second;
  }

  // Drops every entry `drop(value)` picks.
  template <typename Predicate>
  void RemoveIf(Predicate drop) {
    for (auto it = m_order.begin(); it != m_order.end();) {
      if (drop(it->second)) {
        m_index.erase(it->first);
        it = m_order.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Clear() {
    m_index.clear();
    m_order.clear();
  }
  size_t size() const { return m_order.size(); }
  size_t capacity() const { return m_capacity; }

 private:
  size_t m_capacity;
  std::list<std::pair<Key, Value>> m_order;  // most recently used first
  std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator> m_index;
};
