#pragma once
// Performs every scene change: one at a time, never towards the scene already current.
#include <functional>
#include <string>
#include <vector>

#include "core/GameShell.h"
#include "core/Singleton.h"
#include "engine/Routine.h"

class GameSceneManager : public Singleton<GameSceneManager> {
 public:
  bool IsLoadScene = false;

  void LoadScene(const std::string& SceneName, std::function<void()> Callback = nullptr);
  const std::string& GetCurrentSceneName() const { return currentSceneName; }

  // Told after every scene change, in the order they were added (after the tweens are cleared).
  void AddSceneChangeListener(ISceneChangeListener* listener);
  void RemoveSceneChangeListener(ISceneChangeListener* listener);

 private:
  engine::Routine SyncLoadScene(std::string SceneName, std::function<void()> Callback);
  std::string currentSceneName = "Loading";
  std::vector<ISceneChangeListener*> m_Listeners;
};
