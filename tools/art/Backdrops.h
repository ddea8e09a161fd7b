#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace art {

// Names of the backdrops, relative to resources/EffectLayer, without ".png".
std::vector<std::string> BackdropNames();

// Draws the named backdrop at any portrait size (designed for 1080 x 1920).
Canvas DrawBackdrop(const std::string& name, int width, int height);

} // namespace art
