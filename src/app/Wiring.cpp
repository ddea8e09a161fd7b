#include "app/Wiring.h"

#include "core/GameHooks.h"
#include "engine/Audio.h"
#include "engine/Preferences.h"

void WireGame() {
  GameHooks::playAudioEffect = [](const std::string& name) { engine::Audio::PlayEffect("Sounds/" + name); };
}

void UnwireGame() {
  GameHooks::Reset();
  engine::Preferences::Close();
}
