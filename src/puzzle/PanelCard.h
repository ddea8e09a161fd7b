#pragma once
// The card the word panels sit on, over the dimmed screen. Drawn from opaque pieces (a white
// rim under the face, a shadow strip only where it shows) because the software renderer copies
// opaque rows several times faster than it blends them.
#include <string>

#include "engine/Object.h"
#include "engine/Ui.h"

// Dims `root` and puts a card of `size` on it; returns the card, the panel's animated content.
engine::GameObject* BuildPanelCard(engine::GameObject* root, engine::Vector2 size);

// The card's header: a title `titleY` below the card's top edge, a badge with `icon` over that
// edge when one is given, and the close button in the corner, which it returns.
engine::Button* AddPanelHeader(engine::GameObject* card, const std::string& title, float titleY, const char* icon = nullptr);
