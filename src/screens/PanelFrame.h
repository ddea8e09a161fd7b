#pragma once
// The look every dialog of the home screen shares: a dimmed screen that keeps taps off what lies
// under it, a cream card with a title ribbon and a round close button on its corner.
#include <string>

#include "engine/Ui.h"

namespace PanelFrame {

struct Parts {
  engine::GameObject* root = nullptr;     // fills the screen; carries the panel component
  engine::GameObject* content = nullptr;  // the card: what the entry animation scales
  engine::Button* close = nullptr;        // none unless asked for
};

// The card of `size` with `title` on a ribbon across its top edge.
Parts Build(const std::string& name, engine::GameObject* parent, engine::Vector2 size, const std::string& title,
            bool withClose = true);

// A raised, rounded button with a label (and an optional icon on its left).
engine::Button* RaisedButton(const std::string& name, engine::GameObject* parent, const std::string& label,
                             engine::Vector2 position, engine::Vector2 size, engine::Color fill,
                             const std::string& icon = "");

}  // namespace PanelFrame
