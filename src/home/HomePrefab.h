#pragma once
// Builds the home screen's object tree and its controller.
#include "engine/Object.h"

namespace HomePrefab {

engine::GameObject* Build(engine::GameObject* sceneRoot);

}  // namespace HomePrefab
