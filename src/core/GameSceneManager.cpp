#include "core/GameSceneManager.h"

#include "core/GameHooks.h"
#include "core/GameManager.h"
#include "engine/EventSystem.h"
#include "engine/Render.h"
#include "engine/Scene.h"

void GameSceneManager::LoadScene(const std::string& SceneName, std::function<void()> Callback) {
  if (IsLoadScene || SceneName == currentSceneName) return;
  if (!GameManager::Instance) return;
  currentSceneName = SceneName;
  GameManager::Instance->StartCoroutine(SyncLoadScene(SceneName, std::move(Callback)));
}

engine::Routine GameSceneManager::SyncLoadScene(std::string SceneName, std::function<void()> Callback) {
  IsLoadScene = true;
  auto operation = engine::SceneManager::LoadSceneAsync(SceneName);
  co_await engine::Until([operation] { return operation->isDone; });

  if (GameHooks::clearTweens) GameHooks::clearTweens();
  if (GameHooks::uiSceneChanged) GameHooks::uiSceneChanged();
  if (GameHooks::effectLayerSceneChanged) GameHooks::effectLayerSceneChanged();
  engine::EventSystem::SetPixelDragThreshold(static_cast<int>(engine::Render::PixelSize().y) / 50);
  co_await engine::EndOfFrame();

  if (Callback) Callback();
  co_await engine::Wait(0.5);
  IsLoadScene = false;
}
