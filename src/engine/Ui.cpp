#include "engine/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <typeinfo>

#include "engine/Bits.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace engine {

// ---------------- Component kinds ----------------

namespace {

enum UiKind : uint32_t {
  kKnown = 1,
  kGraphic = 2,
  kCanvas = 4,
  kCanvasGroup = 8,
  kRectMask = 16,
  kMeshModifier = 32,
  kCollider = 64,
  kCachedLayer = 128,
};

// The first live component of that kind, as GetComponent<T> finds it. T derives from Component
// alone, so the kind bit makes the static cast safe.
template <typename T>
T* FirstOf(const GameObject* object, uint32_t kind) {
  if (!(object->ComponentKinds() & kind)) return nullptr;
  for (const auto& c : object->components())
    if ((c->UiKinds() & kind) && c->LifetimeToken()->alive) return static_cast<T*>(c.get());
  return nullptr;
}

// An object's transform and rectangle, worked out from its parent's when first asked for, so a
// walk down the tree places each object once instead of climbing to the root for every one. The
// arithmetic is LocalToWorld's and LocalRect's own, to the bit.
class Placement {
 public:
  Placement(const GameObject* object, const Placement* parent) : m_object(object), m_parent(parent) {}
  // Placed by the caller: a cached layer's root in its picture's own space.
  Placement(const GameObject* object, const Affine& toWorld, const Rect& local)
      : m_object(object), m_parent(nullptr), m_known(true), m_toWorld(toWorld), m_local(local) {}
  const Affine& ToWorld() const { return Resolve().m_toWorld; }
  const Rect& Local() const { return Resolve().m_local; }
  bool Contains(Vector2 world) const { return Local().Contains(ToWorld().Inverse().Apply(world)); }

 private:
  const Placement& Resolve() const {
    if (m_known) return *this;
    if (m_parent) {
      const Rect& parentRect = m_parent->Local();
      m_toWorld = m_parent->ToWorld() * m_object->LocalTransform(parentRect);
      m_local = m_object->LocalRectIn(parentRect);
    } else {
      m_toWorld = m_object->LocalToWorld();
      m_local = m_object->LocalRect();
    }
    m_known = true;
    return *this;
  }
  const GameObject* m_object;
  const Placement* m_parent;  // null: the walk starts here
  mutable bool m_known = false;
  mutable Affine m_toWorld;
  mutable Rect m_local;
};

}  // namespace

// A subtree's draws kept whole (UiRenderer's DrawSeeking), with what they were drawn from.
struct DrawSpan {
  uint32_t commands = 0;  // what the subtree queued when last drawn
  uint64_t unkeepableAt = 0;  // the tree's make-up under which it could not be kept
  uint64_t structure = 0;
  Affine toWorld;
  Rect local;
  float alpha = 0;
  struct Seen {
    const GameObject* object;
    RectTransform rect;
    const CanvasGroup* group;  // enabled, or null
    float groupAlpha;
    bool ignoreParentGroups;
  };
  std::vector<Seen> objects;
  std::vector<const Graphic*> graphics;
  std::vector<unsigned char> inputs;  // what each of `graphics` drew from (Graphic::SnapshotInputs)
  std::unique_ptr<Render::DrawRecord> record;  // null: nothing kept
};

void DrawSpanDeleter::operator()(DrawSpan* span) const { delete span; }

uint32_t Component::WorkOutUiKinds() const {
  const Component* c = this;
  uint32_t kinds = kKnown;
  if (dynamic_cast<const Graphic*>(c)) kinds |= kGraphic;
  if (dynamic_cast<const Canvas*>(c)) kinds |= kCanvas;
  if (dynamic_cast<const CanvasGroup*>(c)) kinds |= kCanvasGroup;
  if (dynamic_cast<const RectMask*>(c)) kinds |= kRectMask;
  if (dynamic_cast<const IMeshModifier*>(c)) kinds |= kMeshModifier;
  if (dynamic_cast<const Collider*>(c)) kinds |= kCollider;
  if (dynamic_cast<const CachedLayer*>(c)) kinds |= kCachedLayer;
  m_uiKinds = kinds;
  return kinds;
}

// ---------------- Image ----------------

// Upright, unflipped pictures go through the renderer's rectangle copy: the software renderer
// fills triangles pixel by pixel, which costs a full-screen backdrop some 25 ms a frame, while a
// copy is a blit. Opaque pictures at full alpha are copied without blending.
void Image::PopulateMesh(VertexHelper& vh, const Rect& r) const {
  vh.Clear();
  vh.AddVert({{r.x, r.y}, color, {0, 1}});
  vh.AddVert({{r.x, r.y + r.height}, color, {0, 0}});
  vh.AddVert({{r.x + r.width, r.y + r.height}, color, {1, 0}});
  vh.AddVert({{r.x + r.width, r.y}, color, {1, 1}});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

namespace {

// Mesh effects beside the image, in the order they were added; none for most images.
bool DrawModifiedMesh(const Image& image, const Affine& toWorld, const Rect& local, float alpha) {
  static std::vector<IMeshModifier*> modifiers;
  modifiers.clear();
  for (const auto& c : image.gameObject()->components())
    if (c->UiKinds() & kMeshModifier)
      if (auto* m = dynamic_cast<IMeshModifier*>(c.get()); m && c->IsActiveAndEnabled()) modifiers.push_back(m);
  if (modifiers.empty()) return false;
  static VertexHelper vh;
  image.PopulateMesh(vh, local);
  for (IMeshModifier* m : modifiers) m->ModifyMesh(vh);
  SDL_Texture* texture = image.texture ? image.texture->Sdl() : image.sprite.empty() ? nullptr : Render::Texture(image.sprite);
  static std::vector<Render::MeshVertex> vertices;
  vertices.clear();
  for (const UIVertex& v : vh.Vertices()) vertices.push_back({v.position, v.color, v.uv0});
  Render::DrawMesh(texture, toWorld, vertices, vh.Indices(), alpha);
  return true;
}

}  // namespace

void Image::Draw(const Affine& toWorld, const Rect& localIn, float alpha) {
  if (DrawModifiedMesh(*this, toWorld, localIn, alpha)) return;
  Rect local = localIn;
  if (fillMethod == FillMethod::Horizontal) local.width *= std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod == FillMethod::Vertical) local.height *= std::clamp(fillAmount, 0.0f, 1.0f);
  if (local.width <= 0 || local.height <= 0) return;
  Color tint = color.WithAlpha(color.a * alpha);
  if (this->texture || !sprite.empty()) {
    SDL_Texture* texture = this->texture ? this->texture->Sdl() : Render::Texture(sprite);
    if (!texture) return;
    if (preserveAspect) {
      Vector2 size = Render::TextureSize(texture);
      float aspect = size.y > 0 ? size.x / size.y : 1;
      float w = local.width, h = local.height;
      if (w / h > aspect) w = h * aspect;
      else h = w / aspect;
      local = {local.x + (local.width - w) / 2, local.y + (local.height - h) / 2, w, h};
    }
    Rect uv = uvRect;
    if (fillMethod == FillMethod::Horizontal) uv.width *= std::clamp(fillAmount, 0.0f, 1.0f);
    if (tint.a <= 0.001f) return;
    Render::DrawTexture(texture, toWorld, local, tint, &uv);
    return;
  }
  float radius = shape == ImageShape::Circle ? std::min(local.width, local.height) / 2
               : shape == ImageShape::RoundedRect ? cornerRadius : 0;
  if (gradient) {
    Render::DrawGradient(toWorld, local, tint, gradientBottom.WithAlpha(gradientBottom.a * alpha));
  } else if (lipDepth > 0) {
    Render::DrawRaisedRect(toWorld, local, radius, tint, lipColor, lipDepth);
  } else {
    Render::DrawRoundedRect(toWorld, local, radius, tint);
  }
  if (outlineWidth > 0)
    Render::DrawRoundedOutline(toWorld, local, radius, outlineWidth, outlineColor.WithAlpha(outlineColor.a * alpha));
}

bool Image::GetDrawInputs(DrawInputs& into) const {
  // A class of its own may draw from fields of its own; mesh effects read other components.
  if (typeid(*this) != typeid(Image)) return false;
  if (gameObject()->ComponentKinds() & kMeshModifier)  // had one once: look whether it still has
    for (const auto& c : gameObject()->components())
      if (c->UiKinds() & kMeshModifier) return false;
  struct Fields {
    const Texture* texture;
    SDL_Texture* picture;
    const SpriteMesh* mesh;
    Color color, outlineColor, lipColor, gradientBottom;
    Rect uvRect;
    float cornerRadius, outlineWidth, lipDepth, fillAmount;
    int32_t shape, fillMethod, gradient, preserveAspect;
  } f{};
  f.texture = texture.get();
  f.picture = texture ? texture->Sdl() : nullptr;
  f.mesh = spriteMesh.get();
  f.color = color, f.outlineColor = outlineColor, f.lipColor = lipColor, f.gradientBottom = gradientBottom;
  f.uvRect = uvRect;
  f.cornerRadius = cornerRadius, f.outlineWidth = outlineWidth, f.lipDepth = lipDepth, f.fillAmount = fillAmount;
  f.shape = static_cast<int32_t>(shape), f.fillMethod = static_cast<int32_t>(fillMethod);
  f.gradient = gradient, f.preserveAspect = preserveAspect;
  into.Set(f);
  into.words = &sprite;
  return true;
}

void Image::SetNativeSize() {
  if (SDL_Texture* texture = Render::Texture(sprite)) rect().sizeDelta = Render::TextureSize(texture);
}

// ---------------- Button ----------------

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && UiRenderer::GroupAllowsInput(gameObject());
}

void Button::Click() {
  if (!IsInteractable()) return;
  auto listeners = m_onClick;  // a listener may change the list
  Ref<Component> self(this);
  for (auto& l : listeners) {
    if (!self) break;
    if (l) l();
  }
}

void Button::SetPressedLook(bool pressed) {
  if (pressed == m_pressed) return;
  m_pressed = pressed;
  if (transition == Transition::Scale) {
    if (pressed) {
      m_restScale = rect().localScale;
      rect().localScale = m_restScale * pressedScale;
    } else {
      rect().localScale = m_restScale;
    }
  } else if (transition == Transition::ColorTint) {
    if (auto* g = gameObject()->GetComponent<Graphic>()) {
      if (pressed) {
        m_restTint = g->color;
        g->color = {m_restTint.r * pressedTint.r, m_restTint.g * pressedTint.g, m_restTint.b * pressedTint.b, m_restTint.a};
      } else {
        g->color = m_restTint;
      }
    }
  }
}

void Button::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) SetPressedLook(true);
}
void Button::OnPointerUp(PointerEventData&) { SetPressedLook(false); }
void Button::OnPointerExit(PointerEventData&) { SetPressedLook(false); }
void Button::OnPointerClick(PointerEventData&) { Click(); }
void Button::OnDisable() { SetPressedLook(false); }

// ---------------- Slider ----------------

void Slider::SetValue(float v) {
  v = std::clamp(v, minValue, maxValue);
  bool changed = v != m_value;
  m_value = v;
  Layout();
  if (changed && onValueChanged) onValueChanged(m_value);
}

void Slider::Layout() {
  float t = maxValue > minValue ? (m_value - minValue) / (maxValue - minValue) : 0;
  if (fillRect) {
    auto& r = fillRect->rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {t, 1};
    r.sizeDelta = {0, 0};
    r.anchoredPosition = {0, 0};
  }
  if (handleRect) {
    auto& r = handleRect->rect();
    r.anchorMin = {t, 0.5f};
    r.anchorMax = {t, 0.5f};
    r.anchoredPosition = {0, 0};
  }
}

void Slider::SetFromPointer(Vector2 world) {
  Vector2 local = gameObject()->LocalToWorld().Inverse().Apply(world);
  Rect r = gameObject()->LocalRect();
  float t = r.width > 0 ? std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f) : 0;
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (interactable) SetFromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
  if (interactable) SetFromPointer(e.position);
}

// ---------------- Layers and hit tests ----------------

namespace Layers {
namespace {
std::vector<std::string>& Names() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace
int NameToLayer(const std::string& name) {
  auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  names.push_back(name);
  return static_cast<int>(names.size() - 1);
}
const std::string& LayerToName(int layer) {
  static const std::string none;
  auto& names = Names();
  return layer >= 0 && layer < static_cast<int>(names.size()) ? names[layer] : none;
}
}  // namespace Layers

namespace Physics {
namespace {

// The last cast and what it read: where, on which layer, and the rectangle of every object it
// visited and the hit scale of every collider it tried. While all of these and the tree's make-up
// hold, the same cast finds the same object: a finger held still casts every frame.
struct CastMemo {
  bool valid = false;
  Vector2 point, screen;
  int layer = 0;
  uint64_t structure = 0;
  GameObject* hit = nullptr;
  struct Seen {
    const GameObject* object;
    RectTransform rect;
  };
  std::vector<Seen> objects;
  std::vector<std::pair<const Collider*, float>> colliders;
};

GameObject* RaycastIn(GameObject* object, const Placement* parent, Vector2 world, int layer, CastMemo& memo) {
  if (!object->activeSelf() || object->IsDestroyed()) return nullptr;
  if (layer >= 0 && layer < 64 && !(object->LayersInSubtree() & (uint64_t{1} << layer))) return nullptr;
  memo.objects.push_back({object, object->rect()});
  const Placement self(object, parent);
  // Later siblings are drawn on top: test them first.
  for (int i = object->childCount() - 1; i >= 0; --i)
    if (auto* hit = RaycastIn(object->GetChild(i), &self, world, layer, memo)) return hit;
  if (object->layer() != layer) return nullptr;
  auto* collider = FirstOf<Collider>(object, kCollider);
  if (!collider || !collider->enabled()) return nullptr;
  float s = collider->hitScale;
  memo.colliders.push_back({collider, s});
  Vector2 local = self.ToWorld().Inverse().Apply(world);
  const Rect& r = self.Local();
  Rect scaled{r.x + r.width * (1 - s) / 2, r.y + r.height * (1 - s) / 2, r.width * s, r.height * s};
  return scaled.Contains(local) ? object : nullptr;
}

bool Holds(const CastMemo& memo, Vector2 point, int layer) {
  if (!memo.valid || memo.layer != layer || memo.structure != GameObject::StructureEpoch() ||
      !SameBits(memo.point, point) || !SameBits(memo.screen, World::ScreenSize()))
    return false;
  for (const CastMemo::Seen& seen : memo.objects)
    if (!SameBits(seen.rect, seen.object->rect())) return false;
  for (const auto& [collider, scale] : memo.colliders)
    if (!SameBits(scale, collider->hitScale)) return false;
  return true;
}

}  // namespace

GameObject* Raycast(Vector2 worldPoint, int layer) {
  static CastMemo memo;  // reused: the swipe casts every frame
  if (Holds(memo, worldPoint, layer)) return memo.hit;
  static std::vector<GameObject*> roots;
  roots.clear();
  World::Roots(roots);
  memo.objects.clear();
  memo.colliders.clear();
  memo.hit = nullptr;
  for (auto it = roots.rbegin(); it != roots.rend() && !memo.hit; ++it) memo.hit = RaycastIn(*it, nullptr, worldPoint, layer, memo);
  memo.valid = true;
  memo.point = worldPoint;
  memo.screen = World::ScreenSize();
  memo.layer = layer;
  memo.structure = GameObject::StructureEpoch();
  return memo.hit;
}
}  // namespace Physics

// ---------------- Drawing ----------------

namespace UiRenderer {
namespace {

struct Batch {
  GameObject* root;
  int layer;
  int order;
  int sequence;
};

struct DrawState {
  std::vector<Batch> batches;  // reused every frame
  std::vector<GameObject*> roots;
  // The batch roots in tree order, with their canvases (null for a world root): looked for again
  // only when the tree's make-up changed; a canvas's sorting fields are read every frame.
  std::vector<std::pair<GameObject*, const Canvas*>> batchRoots;
  uint64_t batchRootsEpoch = 0;
};

DrawState& D() {
  static DrawState d;
  return d;
}

void CollectCanvases(GameObject* object, bool isBatchRoot) {
  if (!object->activeSelf() || object->IsDestroyed()) return;
  if (!isBatchRoot) {
    if (auto* canvas = FirstOf<Canvas>(object, kCanvas); canvas && canvas->enabled()) {
      // Its subtree is drawn as its own batch; canvases further down (a toast inside the panel
      // manager's canvas) still get theirs.
      D().batchRoots.push_back({object, canvas});
    }
  }
  for (auto& child : object->children()) CollectCanvases(child.get(), false);
}

// The span being recorded, if any: what the walk reads in it, and whether it can be kept.
struct SpanRecording {
  DrawSpan* span = nullptr;
  bool keepable = true;
};
SpanRecording* g_recording = nullptr;  // the innermost

void DrawSeeking(GameObject* object, const Placement* parent, float parentAlpha);
void DrawObject(GameObject* object, const Placement* parent, float parentAlpha, bool inLayer, const Placement* placed,
                bool childrenSeek);

// `parent` places the parent; a batch root places itself. `inLayer`: a cached layer is being
// composed, and `placed`, when given, places the object itself (the layer's root). `seek`: the
// subtree may be drawn as spans (DrawSeeking).
void DrawSubtree(GameObject* object, const Placement* parent, float parentAlpha, bool inLayer = false,
                 const Placement* placed = nullptr, bool seek = false) {
  if (!object->activeSelf() || object->IsDestroyed()) return;
  if (parent) {
    if (auto* canvas = FirstOf<Canvas>(object, kCanvas); canvas && canvas->enabled()) return;
  }
  if (seek && !inLayer) DrawSeeking(object, parent, parentAlpha);
  else DrawObject(object, parent, parentAlpha, inLayer, placed, false);
}

void DrawObject(GameObject* object, const Placement* parent, float parentAlpha, bool inLayer, const Placement* placed,
                bool childrenSeek) {
  const auto& r = object->rect();
  if (SpanRecording* recording = g_recording) {
    DrawSpan* span = recording->span;
    const CanvasGroup* group = FirstOf<CanvasGroup>(object, kCanvasGroup);
    if (group && !group->enabled()) group = nullptr;
    span->objects.push_back({object, r, group, group ? group->alpha : 0, group && group->ignoreParentGroups});
    if (object->ComponentKinds() & kCachedLayer) recording->keepable = false;
  }
  if (r.localScale.x == 0 || r.localScale.y == 0) return;
  if (auto* layer = inLayer ? nullptr : FirstOf<CachedLayer>(object, kCachedLayer); layer && layer->enabled()) {
    const Placement onScreen(object, parent);
    if (const Affine* view = layer->BeginCompose(onScreen.ToWorld(), onScreen.Local(), parentAlpha)) {
      // Its subtree placed from the layer's own space down: a turn of the layer changes nothing.
      const Placement inPicture(object, *view, onScreen.Local());
      DrawSubtree(object, parent, parentAlpha, true, &inPicture);
      layer->EndCompose();
      return;
    }
  }
  float alpha = parentAlpha;
  const bool unfaded = placed && FirstOf<CachedLayer>(object, kCachedLayer)->FadesOutside();
  if (auto* group = FirstOf<CanvasGroup>(object, kCanvasGroup); group && group->enabled() && !unfaded)
    alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
  if (alpha <= 0.002f) return;
  const Placement own(object, parent);
  const Placement& self = placed ? *placed : own;
  const Affine& toWorld = self.ToWorld();
  const Rect& local = self.Local();
  if (object->ComponentKinds() & kGraphic) {
    for (auto& c : object->components()) {
      if (!c->enabled() || !(c->UiKinds() & kGraphic)) continue;
      auto* g = static_cast<Graphic*>(c.get());
      Render::SetDrawOwner(g);
      g->DrawOrRepeat(toWorld, local, alpha);
      Render::SetDrawOwner(nullptr);
      if (SpanRecording* recording = g_recording) {
        recording->span->graphics.push_back(g);
        // A graphic drawn afresh every frame (it has no inputs to compare) cannot be kept.
        if (!g->LastDrawRecorded() || !g->SnapshotInputs(recording->span->inputs)) recording->keepable = false;
      }
    }
  }
  bool clip = false;
  if (auto* mask = FirstOf<RectMask>(object, kRectMask); mask && mask->enabled()) {
    Vector2 a = toWorld.Apply({local.x, local.y});
    Vector2 b = toWorld.Apply({local.x + local.width, local.y + local.height});
    Render::PushClip({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
    clip = true;
  }
  for (auto& child : object->children()) DrawSubtree(child.get(), &self, alpha, inLayer, nullptr, childrenSeek);
  if (clip) Render::PopClip();
}

// Whether the span would be drawn now exactly as it was recorded: the tree's make-up, the place
// and fade it is drawn at, every rectangle and group fade the walk read in it, and everything its
// graphics' draws read are as they were.
bool SpanHolds(const DrawSpan& span, const Placement& own, float parentAlpha) {
  if (!span.record || span.structure != GameObject::StructureEpoch()) return false;
  if (!SameBits(span.toWorld, own.ToWorld()) || !SameBits(span.local, own.Local()) || !SameBits(span.alpha, parentAlpha))
    return false;
  // After a frame's sleep little of this is still in the cache, and it lies all over the heap:
  // asked for all at once, the misses overlap instead of coming one after another.
  for (const DrawSpan::Seen& seen : span.objects) Prefetch(seen.object, sizeof(GameObject));
  for (const Graphic* g : span.graphics) g->PrefetchInputs();
  for (const DrawSpan::Seen& seen : span.objects) {
    if (!SameBits(seen.rect, seen.object->rect())) return false;
    if (seen.group && (!SameBits(seen.groupAlpha, seen.group->alpha) || seen.ignoreParentGroups != seen.group->ignoreParentGroups))
      return false;
  }
  const unsigned char* inputs = span.inputs.data();
  const unsigned char* end = inputs + span.inputs.size();
  for (const Graphic* g : span.graphics)
    if (!g->MatchesSnapshot(inputs, end)) return false;
  return true;
}

// Every subtree the walk reaches is drawn as a span: queued again whole while nothing it is drawn
// from changed, else drawn and kept. Spans nest: a subtree that queued more than kSpanCommands
// commands when last drawn has its children drawn as spans of their own, so a change deep down
// costs only the spans on its way; smaller subtrees are drawn as usual (each graphic from its own
// record where it can be) when their span does not hold.
constexpr uint32_t kSpanCommands = 48;

// The inner span's part in the outer one being recorded: the outer holds only if the inner does.
void Enclose(SpanRecording* outer, const DrawSpan& inner, bool keepable) {
  if (!outer) return;
  outer->span->objects.insert(outer->span->objects.end(), inner.objects.begin(), inner.objects.end());
  outer->span->graphics.insert(outer->span->graphics.end(), inner.graphics.begin(), inner.graphics.end());
  outer->span->inputs.insert(outer->span->inputs.end(), inner.inputs.begin(), inner.inputs.end());
  outer->keepable &= keepable;
}

void DrawSeeking(GameObject* object, const Placement* parent, float parentAlpha) {
  auto& slot = object->UiDrawSpan();
  if (!slot) slot.reset(new DrawSpan);
  DrawSpan& span = *slot;
  SpanRecording* outer = g_recording;
  const uint64_t structure = GameObject::StructureEpoch();
  const Render::SpanStart start = Render::BeginSpan();
  if (span.unkeepableAt == structure) {
    span.record.reset();
    if (outer) outer->keepable = false;
    g_recording = nullptr;
    DrawObject(object, parent, parentAlpha, false, nullptr, true);
    g_recording = outer;
    span.commands = static_cast<uint32_t>(Render::BeginSpan().commands - start.commands);
    return;
  }
  const Placement own(object, parent);
  if (SpanHolds(span, own, parentAlpha) && Render::ReplaySpan(*span.record, static_cast<long>(span.graphics.size()))) {
    Enclose(outer, span, true);
    return;
  }
  span.objects.clear();
  span.graphics.clear();
  span.inputs.clear();
  SpanRecording recording{&span, true};
  g_recording = &recording;
  DrawObject(object, parent, parentAlpha, false, nullptr, span.commands > kSpanCommands);
  g_recording = outer;
  Enclose(outer, span, recording.keepable);
  span.commands = static_cast<uint32_t>(Render::BeginSpan().commands - start.commands);
  if (!span.record) span.record = std::make_unique<Render::DrawRecord>();
  const bool settled = Render::BeginSpan().unsettled == start.unsettled;
  if (recording.keepable && GameObject::StructureEpoch() == structure && Render::EndSpan(start, *span.record)) {
    span.structure = structure;
    span.toWorld = own.ToWorld();
    span.local = own.Local();
    span.alpha = parentAlpha;
    return;
  }
  span.record.reset();
  // What cannot be kept for good (a graphic always drawn afresh, a cached layer) is split until
  // the tree changes; what only waited for a picture is tried again.
  if (!recording.keepable && settled) span.unkeepableAt = structure;
}

}  // namespace

float GroupAlpha(const GameObject* object) {
  float alpha = 1;
  for (const GameObject* o = object; o; o = o->parent()) {
    if (auto* group = FirstOf<CanvasGroup>(o, kCanvasGroup); group && group->enabled()) {
      alpha *= group->alpha;
      if (group->ignoreParentGroups) break;
    }
  }
  return alpha;
}

bool GroupAllowsInput(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (auto* group = FirstOf<CanvasGroup>(o, kCanvasGroup); group && group->enabled()) {
      if (!group->interactable || !group->blocksRaycasts) return false;
      if (group->ignoreParentGroups) break;
    }
  }
  return true;
}

void BuildBatches() {
  auto& d = D();
  if (d.batchRootsEpoch != GameObject::StructureEpoch()) {
    d.batchRoots.clear();
    d.roots.clear();
    World::Roots(d.roots);
    for (auto* root : d.roots) {
      d.batchRoots.push_back({root, nullptr});
      CollectCanvases(root, true);
    }
    d.batchRootsEpoch = GameObject::StructureEpoch();
  }
  d.batches.clear();
  int sequence = 0;
  for (const auto& [root, canvas] : d.batchRoots)
    d.batches.push_back({root, canvas ? static_cast<int>(canvas->sortingLayer) : 0, canvas ? canvas->sortingOrder : 0,
                         sequence++});
  // The sequence number makes the order total, so a plain sort (which needs no buffer) is stable.
  std::sort(d.batches.begin(), d.batches.end(), [](const Batch& a, const Batch& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

void DrawWorld() {
  auto& d = D();
  BuildBatches();
  for (auto& batch : d.batches) {
    float alpha = batch.root->parent() ? GroupAlpha(batch.root->parent()) : 1;
    DrawSubtree(batch.root, nullptr, alpha, false, nullptr, true);
  }
}

namespace {
// `parent` places the parent; a batch root places itself.
void HitSubtree(GameObject* object, const Placement* parent, Vector2 world, std::vector<Graphic*>& out) {
  if (!object->activeSelf() || object->IsDestroyed()) return;
  if (parent) {
    if (auto* canvas = FirstOf<Canvas>(object, kCanvas); canvas && canvas->enabled()) return;
  }
  if (auto* group = FirstOf<CanvasGroup>(object, kCanvasGroup); group && group->enabled() && !group->blocksRaycasts) return;
  const Placement self(object, parent);
  bool clipped = false;
  if (auto* mask = FirstOf<RectMask>(object, kRectMask); mask && mask->enabled()) clipped = !self.Contains(world);
  if (clipped) return;
  for (auto& c : object->components()) {
    auto* g = c->UiKinds() & kGraphic ? static_cast<Graphic*>(c.get()) : nullptr;
    if (g && g->enabled() && g->raycastTarget && self.Contains(world)) out.push_back(g);
  }
  for (auto& child : object->children()) HitSubtree(child.get(), &self, world, out);
}

// A nested canvas is hit-tested on its own, so the groups above it are looked up here.
bool AncestorsBlockRaycasts(const GameObject* batchRoot) {
  for (const GameObject* o = batchRoot->parent(); o; o = o->parent()) {
    if (auto* group = FirstOf<CanvasGroup>(o, kCanvasGroup); group && group->enabled()) {
      if (!group->blocksRaycasts) return false;
      if (group->ignoreParentGroups) break;
    }
  }
  return true;
}
}  // namespace

void HitTest(Vector2 world, std::vector<Graphic*>& out) {
  out.clear();
  auto& d = D();
  BuildBatches();
  // Front to back: batches in reverse draw order, and within a batch later graphics first.
  std::vector<Graphic*> batchHits;
  for (auto it = d.batches.rbegin(); it != d.batches.rend(); ++it) {
    if (!AncestorsBlockRaycasts(it->root)) continue;
    batchHits.clear();
    HitSubtree(it->root, nullptr, world, batchHits);
    out.insert(out.end(), batchHits.rbegin(), batchHits.rend());
  }
}

}  // namespace UiRenderer
}  // namespace engine
