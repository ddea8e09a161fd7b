#include "app/SavingNotice.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "screens/UIManager.h"

void SavingNotice::Update() {
  // A scene change hides the toast a frame or so after the new scene is active.
  const std::string scene = engine::SceneManager::ActiveSceneName();
  if (scene != m_Scene) {
    m_Scene = scene;
    m_SceneFrames = 0;
  }
  ++m_SceneFrames;
  if (!engine::Preferences::SavingFails()) {
    m_Told = false;
    return;
  }
  // The loading screen shows no toasts: the notice waits for the first screen that does.
  if (m_Told || scene == "Loading" || m_SceneFrames < kSettleFrames || !UIManager::Instance().Message()) return;
  m_Told = true;
  engine::Log::Error("progress cannot be saved; toast: {}", Text);
  UIManager::Instance().ShowMessage(Text);
}
