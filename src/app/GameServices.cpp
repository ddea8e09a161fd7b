/*
 * Builds the game's long-lived managers in the order they depend on each other and takes them down
 * again in a matching order. There are three kinds: singletons held in members and released by
 * reset, singletons with their own Make and Destroy, and components on objects under the
 * persistent root, which m_Objects lists. The object also hands itself to some of them, and its
 * remaining methods are thin calls that pass analytics, attribution, messages and links on to the
 * manager in charge. A new manager needs its place in both the constructor and the destructor.
 */
#include "app/GameServices.h"

#include "app/SavingNotice.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameSceneManager.h"
#include "core/TimeManager.h"
#include "engine/Object.h"
#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "rewards/DailyRewardPanel.h"
#include "rewards/FreeCoinsPanel.h"
#include "rewards/TurnTablePanel.h"
#include "rewards/RewardPanels.h"
#include "rewards/ThemeSwapController.h"
#include "puzzle/BonusZadaPanel.h"
#include "puzzle/DictionaryLicencePanel.h"
#include "puzzle/DictionaryPanel.h"
#include "screens/EffectLayerManager.h"
#include "screens/GDPRDialog.h"
#include "screens/LoadingPanel.h"
#include "screens/SettingPanel.h"
#include "screens/ObjectPoolManager.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/ads/AdsWrapper.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioModule.h"
#include "services/net/NetModule.h"
#include "services/remoteconfig/FirebaseRemoteConfig.h"
#include "services/session/KochavaAttributionHandler.h"
#include "services/session/SessionManager.h"
#include "storage/DataManager.h"
#include "storage/PlayerDataModule.h"
#include "storage/RewardPayments.h"
#include "storage/SqliteManager.h"

using engine::GameObject;

GameServices::GameServices() {
  // Plain managers first: everything after may raise events or read the player's data.
  m_Events = MakeSingleton<EventManager>();
  TimeManager::Make();
  m_Scenes = MakeSingleton<GameSceneManager>();
  m_RemoteConfig = MakeSingleton<FirebaseRemoteConfig>();
  PlayerDataModule::Links links;
  // Asks the remote config at the time of the call, so the config must outlive the player data;
  // the destructor keeps to that.
  links.RemoteVibrateValue = [] { return FirebaseRemoteConfig::Instance().GetVibrate(); };
  // Switched on, the chosen track plays (it may never have started while muted); switched off,
  // the audio manager pauses it and knows it did.
  links.MusicStateChanged = [](bool play) {
    // The audio module is made after the player data and released before it, so the link can be
    // called at a time when there is none.
    if (!AudioModule::CheckInstance()) return;
    if (play) AudioModule::Instance().PlayBackgroundMusic();
    else AudioModule::Instance().PauseBackgroundMusic();
  };
  m_PlayerData = MakeSingleton<PlayerDataModule>(std::move(links));
  m_Audio = MakeSingleton<AudioModule>();
  AnalyticsManager::Make();
  // Holds the address of the analytics singleton, which is why analytics is made just before it
  // and destroyed after it.
  m_Net = MakeSingleton<NetModule>(&AnalyticsManager::Instance());
  m_Net->SettlePayoutInFlight();
  m_Consent = MakeSingleton<GDPRConsent>(this, this);
  m_Native = MakeSingleton<NativeUtil>(*this);
  UIManager::Make();
  ObjectPoolManager::Make();
  RegisterGDPRDialog();
  RegisterTurnTablePanel();
  RegisterSettingPanel();
  RegisterLoadingPanel();
  RegisterDailyRewardPanel();
  RegisterFreeCoinsPanel();
  RegisterBonusZadaPanel();
  RegisterDictionaryPanel();
  RegisterDictionaryLicencePanel();
  // A wheel reward won just before the game was killed is paid now.
  RewardPayments::PayLuckyPlateReward(*m_PlayerData);
  RegisterRewardPanels();

  // The managers that are components, in the order the start-up scene used to place them.
  GameObject* root = engine::World::PersistentRoot();
  auto* game = GameObject::Create("GameManager", root);
  m_Objects.push_back(game);
  // Analytics is set only after AddComponent has returned, so nothing that runs while the
  // component is being added can use it.
  game->AddComponent<GameManager>()->Analytics = this;
  Place<DataManager>(GameObject::Create("DataManager", root));
  Place<SqliteManager>(GameObject::Create("SqliteManager", root));
  auto* ads = GameObject::Create("AdsWrapper", root);
  // Place adds components without constructor arguments. AdsWrapper needs one, so its object is
  // entered in the list by hand, at the same point in the order.
  m_Objects.push_back(ads);
  ads->AddComponent<AdsWrapper>(*this);
  Place<SessionManager>(GameObject::Create("SessionManager", root));
  Place<KochavaAttributionHandler>(GameObject::Create("KochavaAttributionHandler", root));
  // The theme tables load when the start-up screen asks (it calls InitThemes).
  auto* themes = GameObject::Create("ThemeSwapController", root);
  m_Objects.push_back(themes);
  auto* themeController = themes->AddComponent<ThemeSwapController>();
  m_Themes = themeController;
  // The effect layer is given the theme controller, so it is built after it. Coming later in
  // m_Objects, it is also destroyed first.
  m_Objects.push_back(EffectLayerManager::Build(root, themeController));
  Place<AudioManager>(GameObject::Create("AudioManager", root));
  Place<SavingNotice>(GameObject::Create("SavingNotice", root));
}

template <class T>
void GameServices::Place(GameObject* object) {
  // The object is listed in the order of the calls, and the destructor relies on that order.
  object->AddComponent<T>();
  m_Objects.push_back(object);
}

GameServices::~GameServices() {
  // What the scene shows goes first: its objects reach the managers as they are destroyed.
  engine::World::DestroySceneObjects();
  // Last made, first destroyed, so a component goes before those that were there when it was
  // added.
  for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it) engine::World::DestroyImmediate(*it);
  if (ObjectPoolManager::CheckInstance()) ObjectPoolManager::Instance().Destroy();
  if (UIManager::CheckInstance()) UIManager::Instance().Destroy();
  // Carries out the pending destructions now, while the managers released below still exist for
  // any object that calls on them as it goes.
  engine::World::FlushDestroyed();
  m_Native.reset();
  m_Consent.reset();
  m_Net.reset();
  if (AnalyticsManager::CheckInstance()) AnalyticsManager::Instance().Destroy();
  engine::World::FlushDestroyed();
  m_Audio.reset();
  // The resets are written out so that the order does not hang on how the members are declared.
  // The player data goes before the remote config that its vibrate link reads.
  m_PlayerData.reset();
  m_RemoteConfig.reset();
  m_Scenes.reset();
  if (TimeManager::CheckInstance()) TimeManager::Instance().Destroy();
  engine::World::FlushDestroyed();
  // Made first and released last, because the other managers may raise events until they are gone.
  m_Events.reset();
}

void GameServices::Send(const std::string& event, const std::map<std::string, std::string>& parameters) {
  AnalyticsManager::Instance().Send(event, parameters);
}

void GameServices::SetAdShow(bool showing) { SessionManager::SetAdShow(showing); }

void GameServices::SendAnalytics(const std::string& event) { AnalyticsManager::Instance().Send(event, {}); }

void GameServices::AttributionAdClick() { KochavaAttributionHandler::ReportAdClick(); }

void GameServices::AttributionAdView() { KochavaAttributionHandler::ReportAdView(); }

void GameServices::ShowToast(const std::string& message) { UIManager::Instance().ShowMessage(message); }

bool GameServices::OpenURL(const std::string& url) { return engine::Platform::OpenURL(url); }

void GameServices::ShowConsentDialog() { UIManager::Instance().ShowUI(UIPath::GDPRDialog); }

// m_Themes points into a component owned by its game object, so the reference is good only until
// the destructor destroys the objects in m_Objects.
ThemeSwapController& GameServices::Themes() { return *m_Themes; }
