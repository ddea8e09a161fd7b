#pragma once
// Short helpers for building object trees in prefab and scene code.
#include <string>

#include "engine/Ui.h"

namespace engine::UiBuild {

// An object under `parent` centred on its anchor point, at `position`, of `size`.
GameObject* Node(const std::string& name, GameObject* parent, Vector2 position = {0, 0}, Vector2 size = {100, 100});
// An object that fills its parent.
GameObject* Fill(const std::string& name, GameObject* parent);
// Anchors the object to a point of its parent (0..1 each way) with the pivot there too.
void Anchor(GameObject* object, Vector2 anchor, Vector2 position);

Image* AddImage(GameObject* object, Color color, ImageShape shape = ImageShape::Rect, float radius = 0);
Image* AddSprite(GameObject* object, const std::string& sprite, Color tint = Color::White());
Text* AddText(GameObject* object, const std::string& text, float size, Color color, bool bold = true,
              TextAnchor alignment = TextAnchor::MiddleCenter);

// A rounded button with a label; returns the button (its object holds the image).
Button* MakeButton(const std::string& name, GameObject* parent, const std::string& label, Vector2 position,
                   Vector2 size, Color fill, Color labelColor, float labelSize = 56);

}  // namespace engine::UiBuild
