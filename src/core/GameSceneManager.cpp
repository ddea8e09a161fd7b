/*
 * Runs a scene change as a coroutine on GameManager: load, clear tweens, tell listeners, wait for
 * the frame's end, call back. IsLoadScene blocks further requests until the last step.
 */
#include "core/GameSceneManager.h"

#include <algorithm>

#include "core/GameShell.h"
#include "core/GameManager.h"
#include "engine/EventSystem.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"

void GameSceneManager::LoadScene(const std::string& SceneName, std::function<void()> Callback) {
  if (IsLoadScene || SceneName == currentSceneName) return;
  if (!GameManager::Instance) return;
  // Set before the load finishes, so GetCurrentSceneName gives the target from here on.
  currentSceneName = SceneName;
  GameManager::Instance->StartCoroutine(SyncLoadScene(SceneName, std::move(Callback)));
}

// Both arguments are taken by value because the coroutine outlives LoadScene's references.
engine::Routine GameSceneManager::SyncLoadScene(std::string SceneName, std::function<void()> Callback) {
  IsLoadScene = true;
  auto operation = engine::SceneManager::LoadSceneAsync(SceneName);
  co_await engine::Until([operation] { return operation->isDone; });

  engine::Tweens().Clear();
  // Looping over a copy lets SceneChanged add or remove listeners without invalidating the
  // iteration.
  for (ISceneChangeListener* listener : std::vector<ISceneChangeListener*>(m_Listeners)) listener->SceneChanged();
  // Integer division: a height of 1080 gives 21 pixels.
  engine::EventSystem::SetPixelDragThreshold(static_cast<int>(engine::Render::PixelSize().y) / 50);
  co_await engine::EndOfFrame();

  if (Callback) Callback();
  // The flag holds half a second past the callback, so a LoadScene made inside Callback is
  // ignored.
  co_await engine::Wait(0.5);
  IsLoadScene = false;
}

void GameSceneManager::AddSceneChangeListener(ISceneChangeListener* listener) {
  if (listener && std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
    m_Listeners.push_back(listener);
}

void GameSceneManager::RemoveSceneChangeListener(ISceneChangeListener* listener) {
  m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
}
