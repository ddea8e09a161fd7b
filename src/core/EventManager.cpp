/*
 * Keeps one listener chain per event name and edits it by copy and replace. Registering or
 * removing builds a new vector and swaps the map's pointer, while a raise holds the old one
 * through its own shared_ptr. Listeners may therefore register, remove or clear during a raise
 * without disturbing the loop.
 */
#include "core/EventManager.h"

#include <algorithm>

void EventManager::RegisterEvent(std::string_view EventName, const EventDelegateCallback& Callback) {
  if (EventName.empty() || !Callback) return;
  auto it = m_EventDict.find(EventName);
  if (it == m_EventDict.end()) {
    m_EventDict.emplace(std::string(EventName), std::make_shared<const Chain>(Chain{Callback}));
    return;
  }
  auto next = std::make_shared<Chain>(*it->second);
  next->push_back(Callback);
  it->second = std::move(next);
}

void EventManager::RemoveEvent(std::string_view EventName, const EventDelegateCallback& CallBack) {
  auto it = m_EventDict.find(EventName);
  if (it == m_EventDict.end()) return;
  const Chain& chain = *it->second;
  auto last = std::find(chain.rbegin(), chain.rend(), CallBack);
  if (last == chain.rend()) return;
  auto next = std::make_shared<Chain>(chain);
  // Turns the reverse iterator into a forward index: in A, B, A the last A has distance 3 from
  // rend, so index 2 goes.
  next->erase(next->begin() + (std::distance(last, chain.rend()) - 1));
  if (next->empty()) {
    m_EventDict.erase(it);
  } else {
    it->second = std::move(next);
  }
}

void EventManager::TriggerEvent(std::string_view EventName, std::any Value) {
  auto chain = Find(EventName);
  if (!chain) return;
  EventInfo info{std::string(EventName), std::move(Value), std::nullopt};
  Run(*chain, info);
}

void EventManager::TriggerEvent(std::string_view EventName, const char* Value) {
  // A null pointer becomes an empty payload, since building a std::string from null is undefined.
  TriggerEvent(EventName, Value ? std::any(std::string(Value)) : std::any());
}

void EventManager::TriggerEvent(std::string_view EventName, std::vector<std::any> ValueDic) {
  auto chain = Find(EventName);
  if (!chain) return;
  EventInfo info{std::string(EventName), {}, std::move(ValueDic)};
  Run(*chain, info);
}

void EventManager::RemoveAllEvent() { m_EventDict.clear(); }

size_t EventManager::ListenerCount(std::string_view EventName) const {
  auto chain = Find(EventName);
  return chain ? chain->size() : 0;
}

bool EventManager::HasEvent(std::string_view EventName) const { return Find(EventName) != nullptr; }

std::shared_ptr<const EventManager::Chain> EventManager::Find(std::string_view name) const {
  auto it = m_EventDict.find(name);
  return it == m_EventDict.end() ? nullptr : it->second;
}

// A listener removed during the raise is still called from this snapshot, so its target must
// outlive the raise. Changes a listener makes to info are seen by those after it.
void EventManager::Run(const Chain& chain, EventInfo& info) {
  for (const auto& listener : chain) listener(info);
}
