#pragma once
// Script commands of the piggy bank and the lucky wheel (taps, the wheel's buttons, the
// player's bank and spins).
#include <string>

#include "engine/Automation.h"

namespace engine {
class GameObject;
}

void RegisterRewardCommands();

// A real tap through the input on the object's centre: what a finger there would do.
engine::Automation::CommandResult TapObject(engine::GameObject* o, const std::string& what, bool first);
