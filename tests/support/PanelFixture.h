#pragma once
// The game fixture plus the panel manager, and the game shell the application hands the core:
// the back key reaches the top panel, clicks reach the audio module.
#include "core/GameManager.h"
#include "core/GameShell.h"
#include "screens/UIBase.h"
#include "screens/UIManager.h"
#include "services/audio/AudioModule.h"
#include "support/GameFixture.h"

namespace zqtest {

class PanelShell : public IGameShell {
 public:
  void PlayAudioEffect(const std::string& name) override { AudioModule::Instance().PlayAudioEffect(name); }
  IEscapablePanel* GetLastOpenUI() override { return UIManager::Instance().GetLastOpenUI(); }
  void CloseUI(IEscapablePanel* panel) override { UIManager::Instance().CloseUI(dynamic_cast<UIBase*>(panel)); }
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
