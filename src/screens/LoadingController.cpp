/*
 * Runs the start-up sequence: themes and effect layer first, then the level list in the background
 * while a timed bar fills, then the home screen. Start launches Loading, which in turn launches
 * LoadGameData as a separate routine. The bar follows the clock and not the state of the loads.
 */
#include "screens/LoadingController.h"

#include "screens/EffectLayerManager.h"
#include "services/net/NetModule.h"
#include "storage/DataManager.h"
#include "storage/PlayerDataModule.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/Resources.h"
#include "engine/Time.h"


void LoadingController::Start() {
  SetProgress(0);
  StartCoroutine(Loading());
  PlayerDataModule::Instance().LoadBase();
  NetModule::Instance().Login();
}

void LoadingController::SetProgress(float value) {
  if (LoadingSlider) LoadingSlider->SetValue(value);
  // The text is clamped because the last frame usually overshoots: 2.01 seconds gives 1.005, shown
  // as 100%. Rounding down keeps 100% from showing early.
  if (ProgressText) ProgressText->text = std::to_string(static_cast<int>(std::floor(std::clamp(value, 0.0f, 1.0f) * 100))) + "%";
}

engine::Routine LoadingController::Loading() {
  if (Themes) Themes->InitThemes();
  if (EffectLayerManager::Instance) EffectLayerManager::Instance->LoadMonthdEffectLayer();
  co_await engine::EndOfFrame();
  StartCoroutine(LoadGameData());
  double elapsed = 0;
  co_await engine::EndOfFrame();
  while (true) {
    elapsed += engine::Time::deltaTime();
    // Half the elapsed seconds is the filled share, so 1 second shows 50% and 2 seconds the full
    // bar.
    SetProgress(static_cast<float>(elapsed * 0.5));
    if (elapsed >= 2.0) {
      if (GameManager::Instance) GameManager::Instance->DirecToHome();
      co_return;
    }
    co_await engine::EndOfFrame();
  }
}

engine::Routine LoadingController::LoadGameData() {
  auto request = engine::Resources::LoadTextAsync("Level/level_data");
  co_await engine::Until([request] { return request->isDone; });
  if (request->text && DataManager::Instance) DataManager::Instance->InitLevelListFromText(*request->text);
}
