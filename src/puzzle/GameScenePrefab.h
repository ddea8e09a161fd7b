#pragma once
// Builds the play screen's object tree and hands its parts to the controller.
namespace engine {
class GameObject;
}
class GameScene;

namespace GameScenePrefab {

// Everything under `root` (the scene's root); returns the controller, which starts the level.
GameScene* Build(engine::GameObject* root);

// The lucky-wheel token that sits on a letter cell.
engine::GameObject* BuildTurntable(engine::GameObject* cell);

}  // namespace GameScenePrefab
