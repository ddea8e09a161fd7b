/*
 * Builds the loading, home and play scenes under the root of the scene passed to each builder.
 * RegisterScenes stores one builder per scene name. The loading builder lays out its own canvas
 * and then hands the slider and the percent text to a LoadingController, while the other two pass
 * the root on to their prefab builders.
 */
#include "app/Scenes.h"

#include "engine/Scene.h"
#include "engine/UiBuild.h"
#include "home/HomePrefab.h"
#include "puzzle/GameScenePrefab.h"
#include "rewards/ThemeSwapController.h"
#include "screens/LoadingController.h"
#include "screens/Theme.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

GameObject* ScreenCanvas(const std::string& name, Scene& scene, SortingLayer layer) {
  GameObject* canvas = Fill(name, scene.root());
  canvas->AddComponent<Canvas>()->sortingLayer = layer;
  return canvas;
}

Text* Title(GameObject* parent, Vector2 position, float size) {
  GameObject* title = Node("Title", parent, position, {1000, 200});
  Text* text = AddText(title, "Zada Quillmere", size, Color::White());
  text->shadowColor = Theme::TextDark.WithAlpha(0.45f);
  text->shadowOffset = {0, -7};
  text->wrap = false;
  text->bestFit = true;
  return text;
}

void BuildLoading(Scene& scene) {
  GameObject* canvas = ScreenCanvas("LoadingCanvas", scene, SortingLayer::UI);
  Title(canvas, {0, 260}, 120);
  GameObject* tagline = Node("Tagline", canvas, {0, 130}, {900, 80});
  AddText(tagline, "Trace the words, fill the board", 48, Theme::TextSoft, false);

  GameObject* bar = Node("LoadingSlider", canvas, {0, -560}, {720, 44});
  AddImage(bar, Color(1, 1, 1, 0.35f), ImageShape::RoundedRect, 22);
  GameObject* fillArea = Node("FillArea", bar, {0, 0}, {-12, -12});
  fillArea->rect().Stretch();
  // Written after Stretch, so the inset is the last value sizeDelta gets, whatever Stretch puts
  // there.
  fillArea->rect().sizeDelta = {-12, -12};
  GameObject* fill = Node("Fill", fillArea);
  AddImage(fill, Theme::Accent, ImageShape::RoundedRect, 16);
  auto* slider = bar->AddComponent<Slider>();
  slider->fillRect = fill;

  GameObject* percent = Node("ProgressText", canvas, {0, -640}, {400, 70});
  Text* percentText = AddText(percent, "0%", 44, Color::White());

  GameObject* loading = GameObject::Create("LoadingController", scene.root());
  auto* controller = loading->AddComponent<LoadingController>();
  controller->LoadingSlider = slider;
  controller->ProgressText = percentText;
  // Without a theme controller the loading scene is still built, and Themes keeps its default.
  if (ThemeSwapController::CheckInstance()) controller->Themes = &ThemeSwapController::Instance();
}

void BuildHome(Scene& scene) { HomePrefab::Build(scene.root()); }

}  // namespace

void RegisterScenes(ThemeSwapController* themes) {
  SceneManager::Register("Loading", BuildLoading);
  SceneManager::Register("Home", BuildHome);
  // The lambda holds a copy of the pointer, not of the controller, and passes it on at each build
  // of the play scene.
  SceneManager::Register("GameScene", [themes](Scene& scene) { GameScenePrefab::Build(scene.root(), themes); });
}
