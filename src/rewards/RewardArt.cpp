/*
 * Draws the shared reward picture in layers: Spotlight makes a stage with rays and a glow, Icon
 * puts the prize on that stage, and Amount makes the number label. None of these images or texts
 * takes touches, so taps are left to whatever else lies there.
 */
#include "rewards/RewardArt.h"

#include "engine/UiBuild.h"
#include "screens/Theme.h"

using namespace engine;
using namespace engine::UiBuild;

namespace RewardArt {

namespace {
constexpr int kRays = 12;
}  // namespace

GameObject* Spotlight(GameObject* parent, Vector2 position, float size) {
  GameObject* stage = Node("Stage", parent, position, {size, size});
  GameObject* rays = Fill("Rays", stage);
  for (int i = 0; i < kRays; ++i) {
    GameObject* ray = Node("Ray", rays, {0, 0}, {size * 0.16f, size});
    // Each bar runs through the centre and shows as two rays, so half a turn is enough: 12 bars at
    // steps of 15 degrees, 0 to 165, make 24 rays.
    ray->rect().localRotationZ = 180.0f * static_cast<float>(i) / kRays;
    AddImage(ray, Color::FromHex(0xffd54a, 0.28f), ImageShape::RoundedRect, size * 0.08f)->raycastTarget = false;
  }
  GameObject* glow = Node("Glow", stage, {0, 0}, {size * 0.72f, size * 0.72f});
  Image* glowImage = AddImage(glow, Color::FromHex(0xfff3c4), ImageShape::Circle);
  glowImage->outlineWidth = 10;
  glowImage->outlineColor = Color::FromHex(0xffd54a, 0.7f);
  glowImage->raycastTarget = false;
  return stage;
}

GameObject* Icon(GameObject* stage, const std::string& name, const std::string& sprite, float size) {
  GameObject* icon = Node(name, stage, {0, 0}, {size, size});
  AddSprite(icon, sprite)->raycastTarget = false;
  return icon;
}

// Starts empty; the caller writes the number.
Text* Amount(GameObject* parent, const std::string& name, Vector2 position) {
  Text* text = AddText(Node(name, parent, position, {600, 130}), "", 96, Theme::Accent);
  text->shadowColor = Theme::AccentDark.WithAlpha(0.35f);
  text->shadowOffset = {0, -6};
  text->raycastTarget = false;
  return text;
}

}  // namespace RewardArt
