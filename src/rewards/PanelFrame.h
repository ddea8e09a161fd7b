#pragma once
// The card the reward panels share: a dimmed screen, the skin's dialog background, a title and a
// round close button in the skin's style.
#include <string>

#include "engine/Ui.h"

struct PanelFrame {
  engine::GameObject* root = nullptr;
  engine::GameObject* content = nullptr;  // the card; what the entry animation moves
  engine::Button* close = nullptr;
  engine::Text* title = nullptr;
};

// `height` of the card (the width is fixed at 960 so the skin's background keeps its shape).
PanelFrame BuildPanelFrame(const std::string& name, engine::GameObject* parent, const std::string& title, float height);

// A filled button in the skin's style with a label.
engine::Button* SkinButton(const std::string& name, engine::GameObject* parent, const std::string& label,
                           engine::Vector2 position, engine::Vector2 size, float labelSize = 60);
