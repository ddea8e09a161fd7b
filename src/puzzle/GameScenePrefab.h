#pragma once
// Builds the play screen's object tree and hands its parts to the controller.
namespace engine {
class GameObject;
}
class GameScene;
class ThemeSwapController;

namespace GameScenePrefab {

// Everything under `root` (the scene's root); returns the controller, which starts the level.
// `themes` feeds the level-complete panel's theme bar (none: no theme bar).
GameScene* Build(engine::GameObject* root, ThemeSwapController* themes = nullptr);

// The lucky-wheel token that sits on a letter cell.
engine::GameObject* BuildTurntable(engine::GameObject* cell);

}  // namespace GameScenePrefab
