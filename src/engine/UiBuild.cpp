/*
 * Small factories that assemble UI objects out of a GameObject, its rect and one graphic
 * component. Node and Fill create the object and lay it out, while the Add functions attach a
 * component to an existing object and return it for further setup. MakeButton combines them into a
 * three-child button.
 */
#include "engine/UiBuild.h"

namespace engine::UiBuild {

GameObject* Node(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->rect().anchoredPosition = position;
  o->rect().sizeDelta = size;
  return o;
}

GameObject* Fill(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->rect().Stretch();
  return o;
}

// Both anchors collapse to one point, so the size no longer follows the parent's. With anchor {1,
// 1} and position {0, 0}, the object's own {1, 1} corner sits on the parent's. The size is left as
// it was.
void Anchor(GameObject* object, Vector2 anchor, Vector2 position) {
  auto& r = object->rect();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = anchor;
  r.anchoredPosition = position;
}

Image* AddImage(GameObject* object, Color color, ImageShape shape, float radius) {
  auto* image = object->AddComponent<Image>();
  image->color = color;
  image->shape = shape;
  image->cornerRadius = radius;
  return image;
}

Image* AddSprite(GameObject* object, const std::string& sprite, Color tint) {
  auto* image = object->AddComponent<Image>();
  image->sprite = sprite;
  image->color = tint;
  return image;
}

Text* AddText(GameObject* object, const std::string& text, float size, Color color, bool bold, TextAnchor alignment) {
  auto* t = object->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = alignment;
  return t;
}

Button* MakeButton(const std::string& name, GameObject* parent, const std::string& label, Vector2 position,
                   Vector2 size, Color fill, Color labelColor, float labelSize) {
  GameObject* o = Node(name, parent, position, size);
  // A darker lip under the face gives the button some depth.
  GameObject* lip = Node("Lip", o, {0, -10}, size);
  // Seventy percent of each colour channel with alpha kept, so a translucent fill gets an equally
  // translucent lip. A radius of half the height makes the ends semicircular.
  AddImage(lip, {fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f, fill.a}, ImageShape::RoundedRect, size.y / 2)->raycastTarget = false;
  // The object's own image is only the hit area; lip, face and label are drawn by children.
  AddImage(o, Color::Clear(), ImageShape::RoundedRect, size.y / 2);
  GameObject* face = Fill("Face", o);
  AddImage(face, fill, ImageShape::RoundedRect, size.y / 2)->raycastTarget = false;
  GameObject* text = Fill("Text", o);
  AddText(text, label, labelSize, labelColor);
  auto* button = o->AddComponent<Button>();
  return button;
}

}  // namespace engine::UiBuild
