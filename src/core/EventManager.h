#pragma once
// The process-wide, synchronous publish/subscribe bus keyed by event name. Main thread only.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/EventDelegateCallback.h"
#include "core/EventInfo.h"
#include "core/Singleton.h"

class EventManager : public Singleton<EventManager> {
 public:
  using Chain = std::vector<EventDelegateCallback>;

  // Adds at the end of the name's chain; the same callback twice runs twice per raise.
  void RegisterEvent(std::string_view EventName, const EventDelegateCallback& Callback);
  // Removes the last occurrence of the callback; a chain left empty takes its name with it.
  void RemoveEvent(std::string_view EventName, const EventDelegateCallback& CallBack);
  // Calls every listener registered when the raise starts, in order, with one shared EventInfo.
  // A listener's exception stops the raise and reaches the caller.
  void TriggerEvent(std::string_view EventName, std::any Value = {});
  // Text payloads travel as std::string, so listeners read them with any_cast<std::string>.
  void TriggerEvent(std::string_view EventName, const char* Value);
  // Array form: the EventInfo carries the elements in ValueList and no Value.
  void TriggerEvent(std::string_view EventName, std::vector<std::any> ValueDic);
  void RemoveAllEvent();

  // Listener count of a name (0 when absent); for tests and diagnostics.
  size_t ListenerCount(std::string_view EventName) const;
  bool HasEvent(std::string_view EventName) const;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static void Run(const Chain& chain, EventInfo& info);
  std::shared_ptr<const Chain> Find(std::string_view name) const;

  // Chains are immutable: a raise keeps its snapshot while listeners edit the map.
  std::unordered_map<std::string, std::shared_ptr<const Chain>, NameHash, std::equal_to<>> m_EventDict;
};
