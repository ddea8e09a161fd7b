#pragma once
// The game fixture plus the panel manager (on the input stack from its start), and a game shell
// for the start-up scene's manager.
#include "core/GameManager.h"
#include "core/GameShell.h"
#include "screens/UIBase.h"
#include "screens/UIManager.h"
#include "services/audio/AudioModule.h"
#include "support/GameFixture.h"

namespace zqtest {

class PanelShell : public IGameShell {
 public:
  void Send(const std::string&, const std::map<std::string, std::string>&) override {}
};

class PanelFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    UIManager::Make();
  }

  // The start-up scene's manager, handed the shell.
  GameManager* MakeGameManager() {
    auto* manager = Make("GameManager")->AddComponent<GameManager>();
    manager->Shell = &shell;
    return manager;
  }

  PanelShell shell;
};

}  // namespace zqtest
