/*
 * Gives the static hooks their storage and clears them together; each starts empty, and calling an
 * empty std::function throws std::bad_function_call, so a hook must be tested first.
 */
#include "core/GameHooks.h"

std::function<void(const std::string&)> GameHooks::playAudioEffect;
std::function<IEscapablePanel*()> GameHooks::getLastOpenUI;
std::function<void(IEscapablePanel*)> GameHooks::closeUI;
std::function<void()> GameHooks::uiSceneChanged;
std::function<void()> GameHooks::effectLayerSceneChanged;
std::function<void()> GameHooks::clearTweens;
std::function<void(const std::string&, const std::map<std::string, std::string>&)> GameHooks::sendAnalytics;

// A hook added to the struct needs its line here, or its old target and captures outlive the
// reset.
void GameHooks::Reset() {
  playAudioEffect = nullptr;
  getLastOpenUI = nullptr;
  closeUI = nullptr;
  uiSceneChanged = nullptr;
  effectLayerSceneChanged = nullptr;
  clearTweens = nullptr;
  sendAnalytics = nullptr;
}
