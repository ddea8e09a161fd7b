#pragma once
// Sound effects and music over SDL2_mixer. Without an audio device everything is a silent no-op.
#include <string>

namespace engine::Audio {

bool Init();
void Shutdown();
bool Available();

// Effects by resource path ("Sounds/click"); .ogg or .wav is found by itself. Returns the
// channel, or -1 when nothing plays.
int PlayEffect(const std::string& resourcePath, float volume = 1, bool loop = false);
void StopChannel(int channel);
void SetChannelVolume(int channel, float volume);
void PauseEffects();
void ResumeEffects();
void StopEffects();
bool HasClip(const std::string& resourcePath);

// One music track at a time, looping unless told otherwise.
void PlayMusic(const std::string& resourcePath, float volume = 1, bool loop = true, int fadeInMs = 0);
void PauseMusic();
void ResumeMusic();
void StopMusic();
void SetMusicVolume(float volume);
bool IsMusicPlaying();
const std::string& CurrentMusic();
// A track was asked for and is not paused or stopped: what the player would hear, kept whether
// or not a device exists.
bool MusicAudible();

// What was asked of the mixer, for tests on machines without sound.
struct Counters {
  long effectsPlayed = 0;
  long musicStarted = 0;
  std::string lastEffect;
};
Counters& Stats();

}  // namespace engine::Audio
