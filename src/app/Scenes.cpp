#include "app/Scenes.h"

#include "core/GameManager.h"
#include "engine/Scene.h"
#include "engine/UiBuild.h"
#include "puzzle/GameScenePrefab.h"
#include "rewards/MoneyButton.h"
#include "rewards/ThemeSwapController.h"
#include "screens/EffectLayerManager.h"
#include "screens/LoadingController.h"
#include "screens/Theme.h"
#include "services/audio/AudioModule.h"
#include "services/consent/GDPRConsent.h"
#include "services/net/NetModule.h"
#include "storage/PlayerDataModule.h"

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
  if (ThemeSwapController::CheckInstance()) controller->Themes = &ThemeSwapController::Instance();
}

// Stand-in until the home screen is built: a title and one button.
void BuildHome(Scene& scene) {
  GameObject* canvas = ScreenCanvas("HomeCanvas", scene, SortingLayer::UI);
  if (EffectLayerManager::Instance) EffectLayerManager::Instance->LoadMonthdEffectLayer();
  AudioModule::Instance().PlayBackgroundMusic("game_background_music_1");
  // The consent question is asked once, on the first launch.
  GDPRConsent::Instance().RequestOnFirstRun();
  Title(canvas, {0, 420}, 120);
  const std::string level = "LEVEL " + std::to_string(PlayerDataModule::Instance().CurrentLevel() + 1);
  Button* play = MakeButton("m_LevelBtn", canvas, level, {0, -420}, {560, 170}, Theme::Accent, Color::White(), 72);
  play->gameObject()->FindChild("Text")->SetName("LevelText");
  GameObject* coins = MoneyButton::Build(canvas);
  Anchor(coins, {1, 1}, {-40, -40});
  play->AddListener([] {
    if (GameManager::Instance) GameManager::Instance->DirectToGame();
  });
}

void BuildGame(Scene& scene) { GameScenePrefab::Build(scene.root()); }

}  // namespace

void RegisterScenes() {
  SceneManager::Register("Loading", BuildLoading);
  SceneManager::Register("Home", BuildHome);
  SceneManager::Register("GameScene", BuildGame);
}
