/*
 * Keeps the first-launch record, asks for 60 frames per second and turns navigation requests and
 * the back key into scene loads, an event or a quit. Awake publishes Instance, which
 * GameSceneManager::LoadScene needs to host its coroutine: until then, scene requests are dropped.
 */
#include "core/GameManager.h"

#include "core/DateTime.h"
#include "core/EventManager.h"
#include "core/EventName.h"
#include "core/GameShell.h"
#include "core/GameSceneManager.h"
#include "core/PreferenceKeys.h"
#include "engine/App.h"
#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/Time.h"

GameManager* GameManager::Instance = nullptr;

void GameManager::Awake() {
  Instance = this;
  UpdateTargetFrameRate();
  engine::GameObject::DontDestroyOnLoad(gameObject());
  // A stored time means a later launch: the return also skips the frame probe, which therefore
  // runs only on the launch that writes the record.
  if (!engine::Preferences::GetString(PreferenceKeys::AppFirstOpen, "").empty()) return;
  m_IsFirstOpen = true;
  engine::Preferences::SetString(PreferenceKeys::AppFirstOpen, std::to_string(DateTime::UtcNow().ToBinary()));
  engine::Preferences::SetString(PreferenceKeys::AppFirstInstallVersion, ZQ_APP_VERSION);
  StartCoroutine(UpToDeviceFrame());
}

// Another manager's Awake may have replaced Instance, so only the current holder clears it.
void GameManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::UpdateTargetFrameRate() {
  // Quality tier 0 and no vertical sync are the renderer's defaults on desktop.
  engine::App::SetTargetFrameRate(60);
}

// After three seconds it adds up frame times until they reach ten, so 600 counted frames report
// 60. Analytics is read only at the end and may be set after Awake.
engine::Routine GameManager::UpToDeviceFrame() {
  co_await engine::Wait(3);
  double elapsed = 0;
  int frames = 0;
  co_await engine::EndOfFrame();
  while (true) {
    elapsed += engine::Time::deltaTime();
    ++frames;
    if (elapsed >= 10.0) break;
    co_await engine::EndOfFrame();
  }
  if (Analytics) {
    Analytics->Send("Game_Run_Frame", {{engine::Platform::Name(), std::to_string(ProbeResult(frames))}});
  }
}

void GameManager::DirecToHome(std::function<void()> Callback) {
  GameSceneManager::Instance().LoadScene("Home", std::move(Callback));
}

void GameManager::DirectToGame() { GameSceneManager::Instance().LoadScene("GameScene"); }

bool GameManager::OnBack() {
  CheckAndroidEscape();
  return true;
}

// The play screen closes its level to Home; Loading and Home quit.
void GameManager::CheckAndroidEscape() {
  // LoadScene stores the target name before loading, so during a load this already names the new
  // scene.
  const std::string& scene = GameSceneManager::Instance().GetCurrentSceneName();
  if (scene != "Loading" && scene != "Home") EventManager::Instance().TriggerEvent(EventName::UI_EVENT_BACK_ESCAPE);
  else engine::App::Quit(0);
}
