/*
 * Drives the engine's audio from clip names, which the content cache resolves to paths. Awake
 * publishes the instance and subscribes to the ad events; Start sets IsInit, before which requests
 * to play are ignored. m_MusicClip and m_MusicPaused describe the music between calls, an empty
 * name meaning none. The ad and application-pause handlers use the same pause and resume methods
 * as outside callers.
 */
#include "services/audio/AudioManager.h"

#include "core/AdEventNames.h"
#include "core/EventManager.h"
#include "engine/Audio.h"
#include "engine/Tweens.h"
#include "services/audio/AudioModule.h"
#include "storage/DataManager.h"

using namespace engine;

AudioManager* AudioManager::Instance = nullptr;

namespace {
// Clips come from the content cache; without it nothing plays.
std::optional<std::string> Clip(const std::string& name) {
  if (name.empty() || !DataManager::Instance) return std::nullopt;
  return DataManager::Instance->GetAudioClip(name);
}
}  // namespace

void AudioManager::Awake() {
  Instance = this;
  GameObject::DontDestroyOnLoad(gameObject());
  auto& bus = EventManager::Instance();
  for (const char* open : {AdsWrapperEvents::ADS_INTERSTITAL_OPEN, AdsWrapperEvents::ADS_REWARD_OPEN})
    bus.RegisterEvent(open, EventDelegateCallback::Bind(this, &AudioManager::OnAdOpen));
  for (const char* close : {AdsWrapperEvents::ADS_INTERSTITAL_CLOSE, AdsWrapperEvents::ADS_INTERSTITAL_SHOW_FAIL,
                            AdsWrapperEvents::ADS_REWARD_CLOSE, AdsWrapperEvents::ADS_REWARD_SHOW_FAIL})
    bus.RegisterEvent(close, EventDelegateCallback::Bind(this, &AudioManager::OnAdClose));
}

void AudioManager::OnDestroy() {
  // A manager that has since taken over the instance keeps its place.
  if (Instance == this) Instance = nullptr;
  // At shutdown the event bus may be gone already; asking first avoids calling Instance() on it.
  if (!EventManager::CheckInstance()) return;
  auto& bus = EventManager::Instance();
  for (const char* open : {AdsWrapperEvents::ADS_INTERSTITAL_OPEN, AdsWrapperEvents::ADS_REWARD_OPEN})
    bus.RemoveEvent(open, EventDelegateCallback::Bind(this, &AudioManager::OnAdOpen));
  for (const char* close : {AdsWrapperEvents::ADS_INTERSTITAL_CLOSE, AdsWrapperEvents::ADS_INTERSTITAL_SHOW_FAIL,
                            AdsWrapperEvents::ADS_REWARD_CLOSE, AdsWrapperEvents::ADS_REWARD_SHOW_FAIL})
    bus.RemoveEvent(close, EventDelegateCallback::Bind(this, &AudioManager::OnAdClose));
}

void AudioManager::Start() { IsInit = true; }

void AudioManager::OnAdOpen(EventInfo&) {
  PauseBackgroundMusic();
  PauseAudioEffect();
}

void AudioManager::OnAdClose(EventInfo&) { ResumeBackgroundMusic(); }

void AudioManager::OnApplicationPause(bool paused) {
  if (!IsInit) return;
  if (paused) {
    PauseBackgroundMusic();
    PauseAudioEffect();
  } else {
    ResumeBackgroundMusic();
  }
}

void AudioManager::StartMusic(const std::string& clip) {
  // The same clip, when paused, goes on from where it stopped; any other case starts the clip at
  // the current m_MusicVolume.
  if (m_MusicClip == clip && m_MusicPaused) {
    Audio::ResumeMusic();
  } else {
    if (const auto path = Clip(clip)) Audio::PlayMusic(*path, m_MusicVolume, true);
  }
  m_MusicClip = clip;
  m_MusicPaused = false;
}

void AudioManager::PlayBackgroundMusic(const std::string& AudioName, bool delay) {
  // Refused before any state changes, so an unknown name leaves the current music as it is.
  if (!IsInit || !Clip(AudioName)) return;
  if (!delay) {
    StartMusic(AudioName);
    return;
  }
  StartCoroutine(FadeInMusic(AudioName));
}

// Takes the name by value because the coroutine runs on after the caller's string may be gone.
Routine AudioManager::FadeInMusic(std::string clip) {
  co_await EndOfFrame();
  // Zeroed before StartMusic, which hands m_MusicVolume to PlayMusic; otherwise the clip would
  // begin at the old volume.
  m_MusicVolume = 0;
  Audio::SetMusicVolume(0);
  StartMusic(clip);
  // The tween's callbacks may run after the manager is destroyed, so they test this reference. The
  // fade is linear from 0 to 1, hence 0.5 at half of its duration.
  Ref<AudioManager> self(this);
  auto fade = Tweens().To([self] { return self ? self->m_MusicVolume : 1.0f; },
                          [self](float v) {
                            if (!self) return;
                            self->m_MusicVolume = v;
                            Audio::SetMusicVolume(v);
                          },
                          1.0f, 5.0f);
  detail::Bind(fade, gameObject()).SetEase(Ease::Linear);
}

void AudioManager::StopBackgroundMusic() {
  if (m_MusicClip.empty()) return;
  Audio::StopMusic();
  m_MusicClip.clear();
  m_MusicPaused = false;
}

void AudioManager::PauseBackgroundMusic() {
  // A second pause changes nothing, for instance when the app goes to the background during an ad.
  if (m_MusicClip.empty() || m_MusicPaused) return;
  Audio::PauseMusic();
  m_MusicPaused = true;
}

void AudioManager::ResumeBackgroundMusic() {
  // Asks the setting again, so music switched off in the meantime stays silent after an ad.
  if (!AudioModule::MusicOn() || m_MusicClip.empty()) return;
  Audio::ResumeMusic();
  m_MusicPaused = false;
}

void AudioManager::PlayAudioEffect(const std::string& AudioName) {
  // No sources before Start.
  const auto path = IsInit ? Clip(AudioName) : std::nullopt;
  if (!path) return;
  // Takes the slots in turn: from index 0 the first effect uses slot 1, then come 2, 3 and 0, and
  // the fifth returns to slot 1, cutting off the first.
  m_CurrentIndex = (m_CurrentIndex + 1) % MaxEffectAudioNum;
  int& channel = m_EffectChannels[m_CurrentIndex];
  // A negative number marks a slot that holds no channel.
  if (channel >= 0) Audio::StopChannel(channel);
  channel = Audio::PlayEffect(*path);
}

void AudioManager::StopAudioEffect() {
  for (int& channel : m_EffectChannels) {
    if (channel >= 0) Audio::StopChannel(channel);
    // Forgotten once stopped, so that PlayAudioEffect does not stop the old channel number again.
    channel = -1;
  }
}

void AudioManager::PauseAudioEffect() { Audio::PauseEffects(); }
