#pragma once
// The game fixture plus the panel manager (on the input stack from its start).
#include "core/GameManager.h"
#include "core/GameShell.h"
#include "screens/UIBase.h"
#include "screens/UIManager.h"
#include "services/audio/AudioModule.h"
#include "support/GameFixture.h"

namespace zqtest {

class PanelFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    UIManager::Make();
  }

  // The start-up scene's manager.
  GameManager* MakeGameManager() { return Make("GameManager")->AddComponent<GameManager>(); }
};

}  // namespace zqtest
