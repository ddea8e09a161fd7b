#pragma once
// What the reward panels share on screen: a glowing stage behind the prize, the prize's icon and
// its amount.
#include <string>

#include "engine/Ui.h"

namespace RewardArt {

// A soft golden glow with a ring of rays, `size` across, centred at `position`; icons go on it.
engine::GameObject* Spotlight(engine::GameObject* parent, engine::Vector2 position, float size);
engine::GameObject* Icon(engine::GameObject* stage, const std::string& name, const std::string& sprite, float size);
// A large "+N" label.
engine::Text* Amount(engine::GameObject* parent, const std::string& name, engine::Vector2 position);

}  // namespace RewardArt
