#pragma once
// A bus listener. Its identity is (target object, method): two callbacks built separately for the
// same object and member function compare equal, which is how listeners remove themselves.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/EventInfo.h"

class EventDelegateCallback {
 public:
  EventDelegateCallback() = default;  // empty: "no callback"

  // obj->method(info); method takes `EventInfo&` or `const EventInfo&` (const methods too).
  template <typename T, typename C, typename Method>
  static EventDelegateCallback Bind(T* obj, Method C::*method) {
    static_assert(std::is_member_function_pointer_v<Method C::*>, "Bind needs a member function");
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the object's class");
    EventDelegateCallback cb;
    if (!obj || !method) return cb;
    cb.m_target = static_cast<const void*>(obj);
    // Member pointers have no ordering or hash; their bytes plus their type identify them.
    auto pmf = method;
    cb.m_method = typeid(pmf).name();
    cb.m_method.push_back('#');
    cb.m_method.append(reinterpret_cast<const char*>(&pmf), sizeof(pmf));
    cb.m_fn = [obj, pmf](EventInfo& info) { (obj->*pmf)(info); };
    return cb;
  }

  // A free callable, identified by an owner pointer and a name of the caller's choosing
  // (Bind(this, "OnBack", [this](EventInfo&) {...})).
  template <typename F>
  static EventDelegateCallback Bind(const void* owner, std::string_view key, F&& fn) {
    EventDelegateCallback cb;
    cb.m_fn = std::function<void(EventInfo&)>(std::forward<F>(fn));
    if (!cb.m_fn) return cb;
    cb.m_target = owner;
    cb.m_method = "key#";
    cb.m_method.append(key);
    return cb;
  }

  explicit operator bool() const { return static_cast<bool>(m_fn); }
  void operator()(EventInfo& info) const { m_fn(info); }

  friend bool operator==(const EventDelegateCallback& a, const EventDelegateCallback& b) {
    return a.m_target == b.m_target && a.m_method == b.m_method && static_cast<bool>(a) == static_cast<bool>(b);
  }

 private:
  const void* m_target = nullptr;
  std::string m_method;
  std::function<void(EventInfo&)> m_fn;
};
