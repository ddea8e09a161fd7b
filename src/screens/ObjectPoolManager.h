#pragma once
// Idle scene objects kept by name for reuse (the board's connector bands).
#include <deque>
#include <map>
#include <string>

#include "core/MonoSingleton.h"

class ObjectPoolManager : public MonoSingleton<ObjectPoolManager> {
 public:
  static constexpr size_t kMaxIdle = 10;

  void Push(engine::GameObject* go);
  engine::GameObject* Get(const std::string& ObjName);
  void ClearPoolData();
  size_t IdleCount(const std::string& ObjName) const;

 private:
  std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> QueueObjData;
};
