#pragma once
// The one owner of the game's services: builds every manager in a fixed order when the game
// starts and destroys them in reverse when it ends. The managers' Instance() only points at what
// this object holds. It is also what the lower tiers are handed to reach the game above them:
// the back key's top panel and click sound, the ads' session and attribution reports, the
// toast panel and the consent dialog.
#include <memory>
#include <vector>

#include "core/GameShell.h"
#include "services/ads/IAdsListener.h"
#include "services/consent/GDPRConsent.h"
#include "services/native/NativeUtil.h"

class AudioModule;
class ThemeSwapController;
class EventManager;
class FirebaseRemoteConfig;
class GameSceneManager;
class NetModule;
class PlayerDataModule;
namespace engine {
class GameObject;
}

class GameServices final : public IAnalyticsSink, public IAdsListener, public INativeHost, public IConsentDialog {
 public:
  // Needs the engine started (the managers' objects live under its persistent root).
  GameServices();
  ~GameServices() override;
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  // IAnalyticsSink
  void Send(const std::string& event, const std::map<std::string, std::string>& parameters) override;
  // IAdsListener
  void SetAdShow(bool showing) override;
  void SendAnalytics(const std::string& event) override;
  void AttributionAdClick() override;
  void AttributionAdView() override;
  // INativeHost
  void ShowToast(const std::string& message) override;
  bool OpenURL(const std::string& url) override;
  // IConsentDialog
  void ShowConsentDialog() override;

  // The themes, whose progress the play screen shows.
  ThemeSwapController& Themes();

 private:
  template <class T>
  void Place(engine::GameObject* object);

  std::unique_ptr<EventManager> m_Events;
  std::unique_ptr<GameSceneManager> m_Scenes;
  std::unique_ptr<FirebaseRemoteConfig> m_RemoteConfig;
  std::unique_ptr<PlayerDataModule> m_PlayerData;
  std::unique_ptr<AudioModule> m_Audio;
  std::unique_ptr<NetModule> m_Net;
  std::unique_ptr<GDPRConsent> m_Consent;
  std::unique_ptr<NativeUtil> m_Native;
  // Objects of the component managers, in the order they were made.
  std::vector<engine::GameObject*> m_Objects;
  ThemeSwapController* m_Themes = nullptr;
};
