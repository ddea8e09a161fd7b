#pragma once
// What game code calls to play sounds by name; applies the player's sound settings.
#include <string>
#include <vector>

#include "core/Singleton.h"

class AudioModule : public Singleton<AudioModule> {
 public:
  std::string m_CurSelectBackgroundName;
  std::vector<std::string> GameBackgroundMusic{"game_background_music_1"};
  int CurGameBackgroundIndex = 100;

  void PlayBackgroundMusic(const std::string& AudioName);
  void PlayBackgroundMusic();
  void StopBackgroundMusic();
  void PauseBackgroundMusic();
  void PlayAudioEffect(const std::string& AudioName);
  void StopAudioEffect();
  void PlayGameBackgroundMusic();
  void Vibrate();
  void VibrateSeries();

  static bool MusicOn();
  static bool EffectsOn();
  static bool VibrateOn();
};
