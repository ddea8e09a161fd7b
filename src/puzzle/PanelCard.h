#pragma once
// The card the word panels sit on, over the dimmed screen. Drawn from opaque pieces (a white
// rim under the face, a shadow strip only where it shows) because the software renderer copies
// opaque rows several times faster than it blends them.
#include "engine/Object.h"

// Dims `root` and puts a card of `size` on it; returns the card, the panel's animated content.
engine::GameObject* BuildPanelCard(engine::GameObject* root, engine::Vector2 size);
