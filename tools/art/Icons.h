#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace art {

struct Icon {
    std::string name; // file name under resources/ui, without ".png"
    int size;         // square edge in pixels
};

std::vector<Icon> IconList();

Canvas DrawIcon(const std::string& name, int size);

} // namespace art
