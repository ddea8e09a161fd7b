#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace art {

// The skinnable elements of each of the five UI skins, as "ui/skin/skin<N>_<element>.png".
struct SkinElement {
    std::string name;  // circle_btn, fillet_btn, dialog_bg
    int width, height;
};
std::vector<SkinElement> SkinElements();
inline constexpr int kSkinCount = 5;

// Skin 1..5.
Canvas DrawSkinElement(int skin, const std::string& element);

} // namespace art
