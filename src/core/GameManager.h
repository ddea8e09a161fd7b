#pragma once
// Lives in the start-up scene for the whole run: frame-rate policy, first-launch record, the
// back key that nothing above the scene took, and the host of scene-change routines.
#include <functional>

#include "core/GameShell.h"
#include "engine/InputStack.h"

class GameManager : public engine::InputComponent {
 public:
  static GameManager* Instance;

  // Set by whoever places the manager (the application, or a test); null leaves the back key to
  // the scene rule alone and the frame-rate probe unreported.
  IAnalyticsSink* Analytics = nullptr;

  bool IsFirstOpen() const { return m_IsFirstOpen; }
  void SetIsFirstOpen(bool value) { m_IsFirstOpen = value; }

  void DirecToHome(std::function<void()> Callback = nullptr);
  void DirectToGame();

  void Awake() override;
  void OnDestroy() override;
  bool OnBack() override;

  // Frames counted by the frame-rate probe divided by its fixed 10 seconds.
  static int ProbeResult(int frames) { return frames / 10; }

 private:
  void UpdateTargetFrameRate();
  void CheckAndroidEscape();
  engine::Routine UpToDeviceFrame();
  bool m_IsFirstOpen = false;
};
