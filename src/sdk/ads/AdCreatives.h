#pragma once
// The house ads the desktop stand-in shows, and the pieces they are built from.
#include <functional>
#include <string>

#include "engine/Ui.h"

namespace sdk::AdCreatives {

struct HouseAd {
  const char* headline;
  const char* name;
  const char* tagline;
  const char* callToAction;
  const char* tiles;  // letters on the app icon
  engine::Color top, bottom, accent;
};

int Count();
const HouseAd& At(int index);

// A rounded card face with a vertical gradient, filling `parent` (drawn as a middle band and two
// rounded caps, since gradients are drawn square).
engine::GameObject* RoundedGradient(engine::GameObject* parent, float radius, engine::Color top, engine::Color bottom);
// A card: a transparent rounded hit area with a drop shadow and a gradient face under its content.
engine::GameObject* Card(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                         engine::Vector2 size, float radius, engine::Color top, engine::Color bottom);
// The "Ad" marker every creative carries.
engine::GameObject* Badge(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position);
// The app icon: a rounded square with letter tiles on it.
engine::GameObject* Icon(engine::GameObject* parent, const HouseAd& ad, engine::Vector2 position, float size);
// A round button with a cross in it.
engine::Button* CloseButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position, float size);
// A pill with a label; the whole pill takes the tap.
engine::Button* Pill(const std::string& name, engine::GameObject* parent, const std::string& label,
                     engine::Vector2 position, engine::Vector2 size, engine::Color fill, engine::Color labelColor,
                     float labelSize);

// A strip 150 units high along the bottom of the screen; the creative sits inside it on
// `background`. `onClick` runs when the creative is tapped.
engine::GameObject* BuildBanner(engine::GameObject* parent, const HouseAd& ad, engine::Color background,
                                std::function<void()> onClick);
// A 600 x 500 card in the middle of the screen.
engine::GameObject* BuildMRec(engine::GameObject* parent, const HouseAd& ad, std::function<void()> onClick);

}  // namespace sdk::AdCreatives
