#pragma once
// Owns the music source and a ring of four effect sources; silences music while an ad is on
// screen and while the app is in the background.
#include <string>

#include "core/EventInfo.h"
#include "engine/Object.h"

class AudioManager : public engine::Component {
 public:
  static AudioManager* Instance;
  static constexpr int MaxEffectAudioNum = 4;
  bool IsInit = false;

  void PlayBackgroundMusic(const std::string& AudioName, bool delay);
  void StopBackgroundMusic();
  void PauseBackgroundMusic();
  void ResumeBackgroundMusic();
  void PlayAudioEffect(const std::string& AudioName);
  void StopAudioEffect();
  void PauseAudioEffect();
  int CurrentIndex() const { return m_CurrentIndex; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnAdOpen(EventInfo&);
  void OnAdClose(EventInfo&);
  engine::Routine FadeInMusic(std::string clip);
  void StartMusic(const std::string& clip);

  int m_CurrentIndex = 0;
  int m_EffectChannels[MaxEffectAudioNum] = {-1, -1, -1, -1};
  std::string m_MusicClip;
  bool m_MusicPaused = false;
  float m_MusicVolume = 1;
};
