/*
 * Builds house-ad creatives from scene nodes: a fixed table of ads, reusable parts such as the
 * card, icon and pill, and two finished layouts, a banner and a medium rectangle. Both layouts put
 * the caller's callback on a Button on the card and forward taps on the install pill to it, so one
 * listener serves the whole creative. Parts are added back to front, shadows before faces and
 * faces before text. Decorative shapes have raycastTarget switched off, leaving taps to the hit
 * areas beneath them.
 */
#include "sdk/ads/AdCreatives.h"

#include <algorithm>
#include <cstring>

#include "engine/UiBuild.h"

using namespace engine;
using namespace engine::UiBuild;

namespace sdk::AdCreatives {
namespace {

// Entries fill HouseAd by position: headline, name, tagline, call to action, tiles, then the top,
// bottom and accent colours. The first five are all C strings, so a changed field order would
// still compile and show the wrong text.
const HouseAd kAds[] = {
    {"Try our other puzzle game!", "Tile Tumble", "Slide, stack and clear colourful letter tiles.", "PLAY FREE",
     "TILE", Color::FromHex(0x7b4fd6), Color::FromHex(0xf06ba8), Color::FromHex(0xffd45c)},
    {"Grow your vocabulary!", "Word Garden", "Every word you find makes a flower bloom.", "PLAY NOW", "GROW",
     Color::FromHex(0x2f9e6e), Color::FromHex(0x9be37a), Color::FromHex(0xfff1a8)},
    {"Relax with a daily riddle", "Riddle Harbour", "One calm puzzle every morning, free forever.", "GET IT FREE",
     "SAIL", Color::FromHex(0x2763c4), Color::FromHex(0x5fd0e8), Color::FromHex(0xffb36b)},
};

}  // namespace

int Count() { return static_cast<int>(std::size(kAds)); }
// Wraps any index into the table, negative ones included, because C++ remainders keep the sign.
// With three ads, 4 gives 1, and -1 gives -1 % 3 = -1, then -1 + 3 = 2.
const HouseAd& At(int index) { return kAds[((index % Count()) + Count()) % Count()]; }

GameObject* RoundedGradient(GameObject* parent, float radius, Color top, Color bottom) {
  GameObject* face = Fill("Face", parent);
  const float height = parent->Size().y;
  // Keeps the middle band from getting a negative height: a parent 100 high with radius 60 is cut
  // to 50, which leaves a band of 100 - 2 * 50 = 0. The parent needs its final size before this
  // call.
  radius = std::min(radius, height / 2);
  GameObject* topCap = Fill("Top", face);
  topCap->rect().anchorMin = {0, 1};
  topCap->rect().pivot = {0.5f, 1};
  // Each cap is two radii tall so that its corners are fully round. The middle band, added later,
  // covers the inner half and leaves just the outer corners in view.
  topCap->rect().sizeDelta = {0, 2 * radius};
  AddImage(topCap, top, ImageShape::RoundedRect, radius)->raycastTarget = false;
  GameObject* bottomCap = Fill("Bottom", face);
  bottomCap->rect().anchorMax = {1, 0};
  bottomCap->rect().pivot = {0.5f, 0};
  bottomCap->rect().sizeDelta = {0, 2 * radius};
  AddImage(bottomCap, bottom, ImageShape::RoundedRect, radius)->raycastTarget = false;
  GameObject* middle = Fill("Middle", face);
  // Loses one radius at each end, so the gradient starts and stops at the centre lines of the
  // caps, where the sides are straight. Its end colours equal the cap colours, which hides the
  // joins.
  middle->rect().sizeDelta = {0, -2 * radius};
  Image* band = AddImage(middle, top);
  band->gradient = true;
  band->gradientBottom = bottom;
  band->raycastTarget = false;
  return face;
}

GameObject* Card(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, float radius, Color top,
                 Color bottom) {
  GameObject* card = Node(name, parent, position, size);
  AddImage(card, Color::Clear(), ImageShape::RoundedRect, radius);  // the hit area
  // Only the lip below the card shows, so only that much is drawn (software fills cost per pixel).
  const float drop = std::max(6.0f, size.y * 0.012f);
  // The strip is two radii tall and its lower edge lies at -size.y / 2 - drop. A card 134 high
  // gets the minimum drop of 6; one 1000 high gets 12.
  GameObject* shadow = Node("Shadow", card, {0, -size.y / 2 + radius - drop}, {size.x, 2 * radius});
  AddImage(shadow, Color(0, 0, 0, 0.28f), ImageShape::RoundedRect, radius)->raycastTarget = false;
  RoundedGradient(card, radius, top, bottom);
  return card;
}

GameObject* Badge(GameObject* parent, Vector2 anchor, Vector2 position) {
  GameObject* badge = Node("AdBadge", parent, {0, 0}, {84, 48});
  Anchor(badge, anchor, position);
  AddImage(badge, Color(1, 0.82f, 0.2f, 1), ImageShape::RoundedRect, 10)->raycastTarget = false;
  GameObject* label = Fill("Text", badge);
  AddText(label, "Ad", 32, Color::FromHex(0x3b3054));
  return badge;
}

GameObject* Icon(GameObject* parent, const HouseAd& ad, Vector2 position, float size) {
  GameObject* icon = Node("AppIcon", parent, position, {size, size});
  // Soft shadow, then the face.
  GameObject* shadow = Node("Shadow", icon, {0, -size * 0.04f}, {size, size});
  AddImage(shadow, Color(0, 0, 0, 0.22f), ImageShape::RoundedRect, size * 0.22f)->raycastTarget = false;
  GameObject* face = RoundedGradient(icon, size * 0.22f, Color::White(), Color::FromHex(0xe9e2ff));
  // Four letter tiles in a two-by-two grid, slightly turned like a scattered hand.
  const size_t letters = std::strlen(ad.tiles);
  const float tile = size * 0.36f, gap = size * 0.05f;
  // Letters past the fourth are ignored, and a shorter string leaves cells empty.
  for (size_t i = 0; i < letters && i < 4; ++i) {
    // Fills left to right, top row first. At size 100 a tile is 36 and the gap 5, so centres lie
    // 20.5 from the middle on each axis.
    const float x = (i % 2 == 0 ? -1 : 1) * (tile + gap) / 2;
    const float y = (i < 2 ? 1 : -1) * (tile + gap) / 2;
    GameObject* t = Node("Tile", face, {x, y}, {tile, tile});
    t->rect().localRotationZ = (i % 2 == 0 ? 6.0f : -5.0f);
    // Colours repeat after three tiles: top, bottom, accent, then top again for the fourth.
    Image* bg = AddImage(t, i % 3 == 0 ? ad.top : (i % 3 == 1 ? ad.bottom : ad.accent), ImageShape::RoundedRect,
                         tile * 0.2f);
    bg->raycastTarget = false;
    GameObject* letter = Fill("Letter", t);
    AddText(letter, std::string(1, ad.tiles[i]), tile * 0.62f, Color::White())->shadowColor = Color(0, 0, 0, 0.25f);
  }
  return icon;
}

Button* CloseButton(const std::string& name, GameObject* parent, Vector2 position, float size) {
  GameObject* o = Node(name, parent, position, {size, size});
  AddImage(o, Color(0, 0, 0, 0.55f), ImageShape::Circle);
  // This second image carries only the white outline; its clear fill lets the dark disc show
  // through.
  Image* ring = o->AddComponent<Image>();
  ring->shape = ImageShape::Circle;
  ring->color = Color::Clear();
  ring->outlineWidth = 4;
  ring->outlineColor = Color(1, 1, 1, 0.85f);
  ring->raycastTarget = false;
  for (float angle : {45.0f, -45.0f}) {
    GameObject* bar = Node("Bar", o, {0, 0}, {size * 0.5f, size * 0.09f});
    bar->rect().localRotationZ = angle;
    AddImage(bar, Color::White(), ImageShape::RoundedRect, size * 0.045f)->raycastTarget = false;
  }
  auto* button = o->AddComponent<Button>();
  button->pressedScale = 0.9f;
  return button;
}

// A radius of half the height makes the ends semicircles. The shadow hangs 8 units below the hit
// area but takes no taps.
Button* Pill(const std::string& name, GameObject* parent, const std::string& label, Vector2 position, Vector2 size,
             Color fill, Color labelColor, float labelSize) {
  GameObject* o = Node(name, parent, position, size);
  AddImage(o, Color::Clear(), ImageShape::RoundedRect, size.y / 2);  // the hit area
  GameObject* shadow = Node("Shadow", o, {0, -8}, size);
  AddImage(shadow, Color(0, 0, 0, 0.2f), ImageShape::RoundedRect, size.y / 2)->raycastTarget = false;
  GameObject* face = Fill("Face", o);
  AddImage(face, fill, ImageShape::RoundedRect, size.y / 2)->raycastTarget = false;
  GameObject* text = Fill("Text", o);
  AddText(text, label, labelSize, labelColor);
  return o->AddComponent<Button>();
}

GameObject* BuildBanner(GameObject* parent, const HouseAd& ad, Color background, std::function<void()> onClick) {
  GameObject* strip = GameObject::Create("AdBanner", parent);
  auto& r = strip->rect();
  // Anchored to both bottom corners, the strip follows the screen's width while the card inside
  // keeps its fixed 1040 units.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  r.sizeDelta = {0, 150};
  r.anchoredPosition = {0, 0};
  // A visible background catches taps beside the card; a fully clear one lets them through to what
  // lies behind.
  AddImage(strip, background)->raycastTarget = background.a > 0;

  GameObject* card = Card("Creative", strip, {0, 2}, {1040, 134}, 24, ad.top, ad.bottom);
  auto* button = card->AddComponent<Button>();
  button->transition = Transition::None;
  button->AddListener(std::move(onClick));

  Icon(card, ad, {-455, 0}, 100);
  GameObject* badge = Badge(card, {0.5f, 0.5f}, {-355, 24});
  // Shrinks the 84 by 48 badge to 63 by 36 so that it fits beside the name.
  badge->rect().localScale = {0.75f, 0.75f, 1};
  GameObject* name = Node("Name", card, {-60, 22}, {480, 56});
  AddText(name, ad.name, 44, Color::White(), true, TextAnchor::MiddleLeft)->shadowColor = Color(0, 0, 0, 0.2f);
  GameObject* tagline = Node("Tagline", card, {-110, -28}, {580, 44});
  Text* t = AddText(tagline, ad.tagline, 28, Color(1, 1, 1, 0.9f), false, TextAnchor::MiddleLeft);
  t->bestFit = true;
  t->wrap = false;
  Button* cta = Pill("AdInstallBtn", card, "INSTALL", {370, 0}, {230, 84}, Color::White(), ad.top, 36);
  // The pill has its own Button, so its tap must be passed on; onClick itself was already moved
  // into the card's listener. The raw pointer holds because that Button sits on the pill's parent.
  cta->AddListener([button] { button->Click(); });
  return strip;
}

// Wired like BuildBanner, but the card itself is the root and the pill shows the ad's own call to
// action instead of a fixed label.
GameObject* BuildMRec(GameObject* parent, const HouseAd& ad, std::function<void()> onClick) {
  GameObject* root = Card("AdMRec", parent, {0, 0}, {600, 500}, 36, ad.top, ad.bottom);
  auto* button = root->AddComponent<Button>();
  button->transition = Transition::None;
  button->AddListener(std::move(onClick));

  Icon(root, ad, {0, 110}, 190);
  GameObject* name = Node("Name", root, {0, -35}, {540, 70});
  AddText(name, ad.name, 56, Color::White())->shadowColor = Color(0, 0, 0, 0.25f);
  GameObject* tagline = Node("Tagline", root, {0, -100}, {520, 70});
  Text* t = AddText(tagline, ad.tagline, 30, Color(1, 1, 1, 0.92f), false);
  t->bestFit = true;
  Button* cta = Pill("AdInstallBtn", root, ad.callToAction, {0, -185}, {360, 90}, Color::White(), ad.top, 40);
  cta->AddListener([button] { button->Click(); });
  // Pinned to the top left corner and moved 18 units inwards on both axes.
  Badge(root, {0, 1}, {18, -18});
  return root;
}

}  // namespace sdk::AdCreatives
