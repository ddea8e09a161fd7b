/*
 * Fills the hooks through which lower layers reach the tweens, audio, panels, effect layer and
 * toasts without including them. WireGame installs the callbacks, and most look up their target
 * when called, not when wired. UnwireGame resets the GameHooks callbacks and closes the
 * preferences.
 */
#include "app/Wiring.h"

#include "core/GameHooks.h"
#include "engine/App.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "screens/EffectLayerManager.h"
#include "screens/GDPRDialog.h"
#include "screens/LoadingController.h"
#include "screens/UIManager.h"
#include "services/analytics/ServiceWiring.h"
#include "services/audio/AudioModule.h"
#include "services/native/NativeUtil.h"

void WireGame() {
  engine::App::AddUpdateHook([] { engine::Tweens().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); });
  GameHooks::clearTweens = [] { engine::Tweens().Clear(); };
  GameHooks::playAudioEffect = [](const std::string& name) { AudioModule::Instance().PlayAudioEffect(name); };
  GameHooks::getLastOpenUI = []() -> IEscapablePanel* { return UIManager::Instance().GetLastOpenUI(); };
  // The hook carries only the interface, so the cast recovers the UIBase; a panel that is not one
  // arrives in CloseUI as null.
  GameHooks::closeUI = [](IEscapablePanel* panel) { UIManager::Instance().CloseUI(dynamic_cast<UIBase*>(panel)); };
  GameHooks::uiSceneChanged = [] { UIManager::Instance().SceneChanged(); };
  GameHooks::effectLayerSceneChanged = [] {
    // Tested on each call, because the layer may not exist when a scene changes.
    if (EffectLayerManager::Instance) EffectLayerManager::Instance->SceneChanged();
  };
  RegisterGDPRDialog();
  LoadingController::showHomeBackdrop = [] {
    if (EffectLayerManager::Instance) EffectLayerManager::Instance->LoadMonthdEffectLayer();
  };
  NativeUtil::ShowToast = [](const std::string& message) { UIManager::Instance().ShowMessage(message); };
  WireAnalyticsServices();
}

void UnwireGame() {
  GameHooks::Reset();
  engine::Preferences::Close();
}
