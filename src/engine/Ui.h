#pragma once
// Retained UI: canvases with sorting layers, canvas groups, images, texts, buttons, sliders.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>


#include "engine/Events.h"
#include "engine/Mesh.h"
#include "engine/Object.h"

namespace engine {

class Texture;
namespace Render {
class LayerPicture;
class DrawRecord;
}

enum class SortingLayer { Default = 0, UI = 1, UpUI = 2, Dialog = 3, UpDialog = 4 };

// Starts a separately sorted drawing layer for its subtree.
class Canvas : public Component {
 public:
  SortingLayer sortingLayer = SortingLayer::Default;
  int sortingOrder = 0;
};

// Fades and gates input for a whole subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// How a canvas maps the reference screen onto the window: by width (0) or height (1). The renderer
// keeps the whole reference screen in view on any window; the value is what screen-shape code sets.
class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
};

// Clips children to this object's rectangle (scroll views).
class RectMask : public Component {};

// Draws its subtree as one picture: composed upright at the size it is shown (again only where
// what the subtree draws changed), then turned as one. A subtree that turns as a whole, a wheel
// of icons and labels, then costs one turned picture a frame instead of each of its pieces.
// While its size, place or fade changes from frame to frame (a panel growing in) the subtree is
// drawn as usual. What lies outside the object's rectangle (and `margin`) is cut off.
class CachedLayer : public Component {
 public:
  CachedLayer();
  ~CachedLayer() override;
  // Above 0: the picture is made as if the object's own scale were this, the largest its
  // animation reaches (so the blit only shrinks it and text stays crisp), and drawn through the
  // current scale and place each frame: a breathing button keeps one picture while it breathes.
  // It is made again only when what the subtree draws, its parents' fade or its parent's space
  // changes. The object's own CanvasGroup is no part of the picture: it fades the picture as a
  // whole, as the blit draws it.
  float heldScale = 0;
  // How far beyond its rectangle, in the object's own units, the subtree draws: a raised face's lip.
  float margin = 0;
  // The UI renderer's side. Null: draw the subtree as usual this frame. Otherwise the subtree is
  // drawn with its transforms into this object's local space premultiplied by the one returned
  // (a turn of the object itself changes nothing there), then EndCompose queues the picture.
  const Affine* BeginCompose(const Affine& toWorld, const Rect& local, float alpha);
  void EndCompose();
  // Whether the object's own CanvasGroup stays out of the picture.
  bool FadesOutside() const { return heldScale > 0; }

 private:
  std::unique_ptr<Render::LayerPicture> m_picture;
  Affine m_view, m_toScreen, m_toPicture;
  Vector2 m_pivot, m_size;            // in picture pixels
  Vector2 m_madeScale, m_madePlace;   // what the picture's space was made for
  // What the last frame drew it at: a picture is made only once these hold.
  long m_lastFrame = -2;
  Vector2 m_lastScale, m_lastPlace;
  float m_lastAlpha = -1;
  float m_fade = 1;  // of a held picture, by the object's own group
};

// Anything drawn. Graphics with raycastTarget take pointer hits.
class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;
  Color color = Color::White();
  bool raycastTarget = true;
  virtual void Draw(const Affine& toWorld, const Rect& local, float alpha) = 0;
  // The UI renderer's way in: Draw, or the draws of the last frame queued again when neither
  // the arguments nor anything Draw reads changed since (see DrawInputs).
  void DrawOrRepeat(const Affine& toWorld, const Rect& local, float alpha);
  // Whether its last DrawOrRepeat was drawn from a record or left one.
  bool LastDrawRecorded() const;
  // What Draw reads besides its arguments, appended to `into`; false when it is always drawn
  // afresh. A span of draws kept whole holds while each of its graphics MatchesSnapshot.
  bool SnapshotInputs(std::vector<unsigned char>& into) const;
  // Whether what Draw reads is what the snapshot at `at` (before `end`) holds; if so `at` moves
  // past it.
  bool MatchesSnapshot(const unsigned char*& at, const unsigned char* end) const;
  // Asks for the memory MatchesSnapshot reads of the graphic, without waiting for it (Prefetch).
  void PrefetchInputs() const;

 protected:
  // Everything Draw reads besides its arguments: plain fields as bytes, and one string.
  struct DrawInputs {
    size_t size = 0;  // first: compared first, and beside the bytes' start
    // The graphic's own string (a label's text, a picture's path), or null: read where it is,
    // only the record keeps a copy.
    const std::string* words = nullptr;
    unsigned char bytes[192];
    std::string_view Words() const { return words ? std::string_view(*words) : std::string_view(); }
    // The fields, and no string until one is named.
    template <typename Fields>
    void Set(const Fields& fields) {
      static_assert(sizeof(Fields) <= sizeof(bytes));
      std::memcpy(bytes, &fields, sizeof(Fields));
      size = sizeof(Fields);
      words = nullptr;
    }
  };
  // Fills `into`; false (the default) when this graphic is always drawn afresh.
  virtual bool GetDrawInputs(DrawInputs& into) const {
    (void)into;
    return false;
  }

 private:
  struct Memo;
  std::unique_ptr<Memo> m_memo;
};

enum class ImageShape { Rect, RoundedRect, Circle };
enum class FillMethod { None, Horizontal, Vertical };

class Image : public Graphic {
 public:
  // A picture by resource path, or empty for a procedural shape.
  std::string sprite;
  // A picture decoded by the game itself; drawn instead of `sprite` when set.
  std::shared_ptr<Texture> texture;
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 0;
  // Optional outline drawn inside the edge.
  float outlineWidth = 0;
  Color outlineColor = Color::Clear();
  // A raised tile: a darker edge `lipDepth` deep shows under the shape (drawn below the rectangle).
  float lipDepth = 0;
  Color lipColor = Color::Clear();
  // Optional vertical gradient: `color` at the top, `gradientBottom` at the bottom.
  bool gradient = false;
  Color gradientBottom = Color::White();
  bool preserveAspect = false;
  // The part of the picture drawn, in 0..1 of its width and height from the top-left.
  Rect uvRect{0, 0, 1, 1};
  // The picture's own outline mesh, when it has one (a plain quad otherwise).
  std::shared_ptr<SpriteMesh> spriteMesh;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;

  void Draw(const Affine& toWorld, const Rect& local, float alpha) override;
  bool GetDrawInputs(DrawInputs& into) const override;
  // The quad the image draws, as mesh effects see it: bottom-left, top-left, top-right,
  // bottom-right, two triangles.
  void PopulateMesh(VertexHelper& vh, const Rect& local) const;
  // Sets the rectangle to the picture's own size in reference units.
  void SetNativeSize();
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// Text in the game's font. Supports "\n" line breaks and <size=N>...</size> and
// <color=#RRGGBB>...</color> tags.
class Text : public Graphic {
 public:
  Text();
  ~Text() override;
  // Lets go the rendered runs no label has shown for a while (the frame loop, once a frame).
  static void TrimRuns();
  std::string text;
  float fontSize = 48;  // reference units
  bool bold = true;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // Shrinks the text to fit the rectangle instead of overflowing it.
  bool bestFit = false;
  // Off for text a player typed: "<" then shows as itself.
  bool richText = true;
  // Soft drop shadow under the glyphs.
  Color shadowColor = Color::Clear();
  Vector2 shadowOffset{0, -4};

  void Draw(const Affine& toWorld, const Rect& local, float alpha) override;
  bool GetDrawInputs(DrawInputs& into) const override;
  // Size the text needs at its font size (unwrapped lines, or wrapped at `maxWidth` > 0).
  Vector2 PreferredSize(float maxWidth = 0) const;

 private:
  // The last layout, reused while the text, its size and the box stay the same.
  struct LayoutCache;
  std::unique_ptr<LayoutCache> m_layout;
};

enum class Transition { None, ColorTint, Scale };

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler,
               public IPointerClickHandler, public IPointerExitHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::Scale;
  float pressedScale = 0.94f;
  Color pressedTint{0.85f, 0.85f, 0.85f, 1};
  // Listeners run in order; a listener may remove itself or others (it applies next click).
  void AddListener(std::function<void()> listener) { m_onClick.push_back(std::move(listener)); }
  void RemoveAllListeners() { m_onClick.clear(); }
  void Click();  // what a press-and-release does; scripts and tests call it too

  bool IsInteractable() const;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnDisable() override;

 private:
  void SetPressedLook(bool pressed);
  std::vector<std::function<void()>> m_onClick;
  bool m_pressed = false;
  Vector3 m_restScale{1, 1, 1};
  Color m_restTint = Color::White();
};

// A horizontal bar from 0 to 1; `fillRect` (a child) is stretched to the value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0, maxValue = 1;
  bool interactable = false;
  GameObject* fillRect = nullptr;
  GameObject* handleRect = nullptr;
  std::function<void(float)> onValueChanged;

  float value() const { return m_value; }
  void SetValue(float v);
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void SetFromPointer(Vector2 world);
  void Layout();
  float m_value = 0;
};

// Gives the object a hit shape (its rectangle) on its layer, for named-layer hit tests.
class Collider : public Component {
 public:
  // Fraction of the rectangle that counts as a hit (1 = all of it).
  float hitScale = 1;
};

namespace Layers {
// Named layers for hit tests; "Default" is 0.
int NameToLayer(const std::string& name);
const std::string& LayerToName(int layer);
}  // namespace Layers

namespace Physics {
// The top-most active collider on `layer` containing the world point, or null.
GameObject* Raycast(Vector2 worldPoint, int layer);
}  // namespace Physics

namespace UiRenderer {
// Draws every active object, canvases sorted by layer and order.
void DrawWorld();
// Effective alpha of an object from its canvas groups.
float GroupAlpha(const GameObject* object);
// Whether pointer input may reach the object (canvas groups' interactable and blocksRaycasts).
bool GroupAllowsInput(const GameObject* object);
// Front-to-back list of graphics that take pointer hits at the point.
void HitTest(Vector2 world, std::vector<Graphic*>& out);
}  // namespace UiRenderer

}  // namespace engine
