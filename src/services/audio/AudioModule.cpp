/*
 * Stands between game code and AudioManager, applying the stored sound settings and doing nothing
 * when no manager exists. The chosen track stays in m_CurSelectBackgroundName even while music is
 * off, so the overload without a name can start it once the setting is on.
 */
#include "services/audio/AudioModule.h"

#include "engine/Random.h"
#include "services/audio/AudioManager.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"

bool AudioModule::MusicOn() { return PlayerPrefsUtil::GetBool(GameDefine::AudioMusicState, true); }
bool AudioModule::EffectsOn() { return PlayerPrefsUtil::GetBool(GameDefine::AudioEffectState, true); }
bool AudioModule::VibrateOn() { return PlayerPrefsUtil::GetBool(GameDefine::VibrateState, false); }

void AudioModule::PlayBackgroundMusic(const std::string& AudioName) {
  // Asking again for the chosen track does not restart it. Stopping keeps the name, so use the
  // overload without a name to start that track again.
  if (AudioName.empty() || AudioName == m_CurSelectBackgroundName) return;
  if (AudioManager::Instance) AudioManager::Instance->StopBackgroundMusic();
  m_CurSelectBackgroundName = AudioName;
  // The final true asks for the fade-in; the overload below passes false and starts at once.
  if (MusicOn() && AudioManager::Instance) AudioManager::Instance->PlayBackgroundMusic(AudioName, true);
}

void AudioModule::PlayBackgroundMusic() {
  if (m_CurSelectBackgroundName.empty() || !MusicOn() || !AudioManager::Instance) return;
  AudioManager::Instance->PlayBackgroundMusic(m_CurSelectBackgroundName, false);
}

void AudioModule::StopBackgroundMusic() {
  if (AudioManager::Instance) AudioManager::Instance->StopBackgroundMusic();
}

void AudioModule::PauseBackgroundMusic() {
  if (AudioManager::Instance) AudioManager::Instance->PauseBackgroundMusic();
}

void AudioModule::PlayAudioEffect(const std::string& AudioName) {
  if (AudioName.empty() || !EffectsOn() || !AudioManager::Instance) return;
  AudioManager::Instance->PlayAudioEffect(AudioName);
}

void AudioModule::StopAudioEffect() {
  if (AudioManager::Instance) AudioManager::Instance->StopAudioEffect();
}

void AudioModule::PlayGameBackgroundMusic() {
  // The initial value 100 asks for a random start; after that the next track follows. An index
  // past the end becomes 0, so with a single track 0 leads to 1 and back to 0.
  int index = CurGameBackgroundIndex == 100 ? engine::Random::Range(0, 300) : CurGameBackgroundIndex + 1;
  if (index >= static_cast<int>(GameBackgroundMusic.size())) index = 0;
  CurGameBackgroundIndex = index;
  PlayBackgroundMusic(GameBackgroundMusic[index]);
}

// Desktop machines have no vibrator; the native bridge would be asked here on a phone.
void AudioModule::Vibrate() {}
void AudioModule::VibrateSeries() {}
