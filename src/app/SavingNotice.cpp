#include "app/SavingNotice.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "screens/UIManager.h"

void SavingNotice::Update() {
  if (!engine::Preferences::SavingFails()) {
    m_Told = false;
    return;
  }
  // The loading screen shows no toasts: the notice waits for the first screen that does.
  if (m_Told || engine::SceneManager::ActiveSceneName() == "Loading" || !UIManager::Instance().Message()) return;
  m_Told = true;
  engine::Log::Error("progress cannot be saved; toast: {}", Text);
  UIManager::Instance().ShowMessage(Text);
}
