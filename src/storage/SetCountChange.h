#pragma once
// A multicast "count changed" callback: subscribers add themselves and later remove themselves
// with the id they were given. Main thread only.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class SetCountChange {
 public:
  using Handler = std::function<void(int32_t count)>;
  using Id = uint64_t;

  Id Add(Handler handler) {
    if (!handler) return 0;
    m_handlers.emplace_back(++m_lastId, std::move(handler));
    return m_lastId;
  }
  void Remove(Id id) {
    std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
  }
  size_t Count() const { return m_handlers.size(); }

  // Subscribers added or removed by a handler take effect from the next call.
  void Invoke(int32_t count) const {
    const auto snapshot = m_handlers;
    for (const auto& [id, handler] : snapshot) handler(count);
  }

 private:
  std::vector<std::pair<Id, Handler>> m_handlers;
  Id m_lastId = 0;
};
