/*
 * Plays sound effects and music through SDL_mixer. Files are looked up by resource path, loaded on
 * first use and kept in the caches of one shared State, which owns them until Shutdown. If Init
 * finds no device, `available` stays false: play requests still update the counters and the music
 * state, but the mixer is not called. Callers therefore need no check of their own.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine::Audio {
namespace {

struct State {
  bool available = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks;
  std::unordered_map<std::string, Mix_Music*> tracks;
  // The track last asked for, set even when there is no device or the file fails to load.
  // MusicAudible answers from this and the pause flag, while IsMusicPlaying asks the mixer.
  std::string currentMusic;
  bool musicPaused = false;
  Counters counters;
};

State& S() {
  static State s;
  return s;
}

// Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and becomes 90.
// Values outside 0 to 1 are clamped first.
int ToMix(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

std::filesystem::path FindFile(const std::string& resourcePath) {
  auto base = Paths::Resource(resourcePath);
  if (base.has_extension() && std::filesystem::exists(base)) return base;
  // Extensions are appended in this order, so an .ogg file wins over a .wav file of the same name.
  // An empty path means nothing was found.
  for (const char* ext : {".ogg", ".flac", ".wav", ".mp3"}) {
    auto candidate = Paths::Resource(resourcePath + ext);
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return {};
}

Mix_Chunk* Chunk(const std::string& resourcePath) {
  auto& s = S();
  auto it = s.chunks.find(resourcePath);
  if (it != s.chunks.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  auto file = FindFile(resourcePath);
  if (!file.empty()) chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) Log::Error("sound {} could not be loaded", resourcePath);
  // A failed load is stored too, as null, so a missing sound is searched for and logged only once.
  s.chunks[resourcePath] = chunk;
  return chunk;
}

}  // namespace

bool Init() {
  auto& s = S();
  if (s.available) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("no audio device ({}); playing silently", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info("no audio device ({}); playing silently", Mix_GetError());
    return false;
  }
  Mix_AllocateChannels(24);
  s.available = true;
  return true;
}

void Shutdown() {
  auto& s = S();
  if (!s.available) return;
  // Playback stops first, then the sounds are freed while the mixer is still open, and the device
  // closes last. Clearing the caches drops the null entries too, so failed files are tried again
  // after a new Init.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [k, c] : s.chunks)
    if (c) Mix_FreeChunk(c);
  for (auto& [k, m] : s.tracks)
    if (m) Mix_FreeMusic(m);
  s.chunks.clear();
  s.tracks.clear();
  Mix_CloseAudio();
  Mix_Quit();
  s.available = false;
}

bool Available() { return S().available; }

bool HasClip(const std::string& resourcePath) { return !FindFile(resourcePath).empty(); }

int PlayEffect(const std::string& resourcePath, float volume, bool loop) {
  auto& s = S();
  // Counted before the device check, so a silent run reports the same numbers as one with sound.
  ++s.counters.effectsPlayed;
  s.counters.lastEffect = resourcePath;
  if (!s.available) return -1;
  Mix_Chunk* chunk = Chunk(resourcePath);
  if (!chunk) return -1;
  // Channel -1 picks a free one; when all 24 are busy the result is -1 and the sound is dropped.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // Volume belongs to the channel and outlasts the sound, so it is set on every play, once the
  // channel is known.
  if (channel >= 0) Mix_Volume(channel, ToMix(volume));
  return channel;
}

void StopChannel(int channel) {
  if (S().available && channel >= 0) Mix_HaltChannel(channel);
}
void SetChannelVolume(int channel, float volume) {
  if (S().available && channel >= 0) Mix_Volume(channel, ToMix(volume));
}
void PauseEffects() {
  // Here -1 means all channels; music plays outside them and carries on.
  if (S().available) Mix_Pause(-1);
}
void ResumeEffects() {
  if (S().available) Mix_Resume(-1);
}
void StopEffects() {
  if (S().available) Mix_HaltChannel(-1);
}

void PlayMusic(const std::string& resourcePath, float volume, bool loop, int fadeInMs) {
  auto& s = S();
  ++s.counters.musicStarted;
  s.currentMusic = resourcePath;
  s.musicPaused = false;
  if (!s.available) return;
  Mix_Music* music = nullptr;
  if (auto it = s.tracks.find(resourcePath); it != s.tracks.end()) {
    music = it->second;
  } else {
    auto file = FindFile(resourcePath);
    if (!file.empty()) music = Mix_LoadMUS(file.c_str());
    if (!music) Log::Error("music {} could not be loaded", resourcePath);
    s.tracks[resourcePath] = music;
  }
  if (!music) return;
  Mix_VolumeMusic(ToMix(volume));
  // Music takes the number of plays, so 1 is once, whereas Mix_PlayChannel takes extra repeats and
  // uses 0 for that.
  if (fadeInMs > 0) Mix_FadeInMusic(music, loop ? -1 : 1, fadeInMs);
  else Mix_PlayMusic(music, loop ? -1 : 1);
}

void PauseMusic() {
  S().musicPaused = true;
  if (S().available) Mix_PauseMusic();
}
void ResumeMusic() {
  S().musicPaused = false;
  if (S().available) Mix_ResumeMusic();
}
void StopMusic() {
  S().currentMusic.clear();
  S().musicPaused = false;
  if (S().available) Mix_HaltMusic();
}
void SetMusicVolume(float volume) {
  if (S().available) Mix_VolumeMusic(ToMix(volume));
}
bool IsMusicPlaying() { return S().available && Mix_PlayingMusic() && !Mix_PausedMusic(); }
const std::string& CurrentMusic() { return S().currentMusic; }
bool MusicAudible() { return !S().currentMusic.empty() && !S().musicPaused; }
Counters& Stats() { return S().counters; }

}  // namespace engine::Audio
