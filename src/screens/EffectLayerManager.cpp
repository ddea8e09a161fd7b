#include "screens/EffectLayerManager.h"

#include <algorithm>
#include <filesystem>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "core/GameSceneManager.h"
#include "engine/RatioFitter.h"
#include "engine/Paths.h"
#include "screens/EffectAniEvent.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tweens.h"
#include "engine/UiBuild.h"
#include "engine/World.h"
#include "services/audio/AudioModule.h"
#include "storage/DataManager.h"
#include "widgets/ScreenAdaptate.h"
#include "storage/GameDefine.h"

using namespace engine;

EffectLayerManager* EffectLayerManager::Instance = nullptr;

namespace {
// Backdrops are drawn for the 1080 x 1920 reference.
constexpr float kBackdropAspect = 1080.0f / 1920.0f;
}  // namespace

void EffectLayerHepler::Start() {
  if (!m_RawImage) m_RawImage = gameObject()->GetComponent<Image>();
  if (!m_RawImage || m_Tex2DBytesPath.empty() || !DataManager::Instance) return;
  m_Texture2D = DataManager::Instance->GetCacheTex2D(m_Tex2DBytesPath, false);
  if (m_Texture2D) m_RawImage->texture = m_Texture2D;
}

GameObject* EffectLayerManager::Build(GameObject* parent, IThemeSource* themes) {
  GameObject* root = UiBuild::Fill("EffectLayerManager", parent);
  auto* canvas = root->AddComponent<engine::Canvas>();
  root->AddComponent<CanvasScaler>();
  root->AddComponent<ScreenAdaptate>();
  canvas->sortingLayer = SortingLayer::Default;
  canvas->sortingOrder = -1000;  // behind everything else on its layer
  GameObject* layers = UiBuild::Fill("EffectLayerParent", root);
  GameObject* particles = UiBuild::Fill("SceneryParticle", root);
  auto* manager = root->AddComponent<EffectLayerManager>();
  manager->Canvas = canvas;
  manager->EffectLayerParent = layers;
  manager->m_SceneryParticle = particles;
  manager->m_Themes = themes;
  return root;
}

void EffectLayerManager::Awake() {
  Instance = this;
  GameObject::DontDestroyOnLoad(gameObject());
  if (GameSceneManager::CheckInstance()) GameSceneManager::Instance().AddSceneChangeListener(this);
  EventManager::Instance().RegisterEvent(EventName::UI_EVENT_EFFECTLAYER_STATE,
                                         EventDelegateCallback::Bind(this, &EffectLayerManager::OnEffectLayerState));
}

void EffectLayerManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (GameSceneManager::CheckInstance()) GameSceneManager::Instance().RemoveSceneChangeListener(this);
  if (EventManager::CheckInstance())
    EventManager::Instance().RemoveEvent(EventName::UI_EVENT_EFFECTLAYER_STATE,
                                         EventDelegateCallback::Bind(this, &EffectLayerManager::OnEffectLayerState));
}

void EffectLayerManager::OnEffectLayerState(EventInfo& info) {
  // A raise without a bool payload would otherwise throw out of the bus.
  const bool* hide = std::any_cast<bool>(&info.Value);
  if (hide && EffectLayerParent && EffectLayerParent->activeSelf() == *hide) EffectLayerParent->SetActive(!*hide);
}

void EffectLayerManager::LoadMonthdEffectLayer() { LoadEffectLayer("home/home_quillmere", false); }

void EffectLayerManager::LoadCurrentThemeEffectLayer(bool isPlayAni) {
  // The source gives only ids of the theme table, so stored text never becomes part of a path.
  LoadEffectLayer("bg/" + (m_Themes ? m_Themes->CurrentThemeId() : std::string(GameDefine::DefaultCurrentThemeId)),
                  isPlayAni);
}

void EffectLayerManager::SetCanvasLayer(SortingLayer LayerName) {
  if (Canvas) Canvas->sortingLayer = LayerName;
}

void EffectLayerManager::SceneChanged() {
  // One canvas serves every scene (there is no camera to point it at); the screen may have
  // changed shape meanwhile.
  if (auto* adapt = gameObject()->GetComponent<ScreenAdaptate>()) adapt->AutoSetAdaptate();
  // The scene change has just cleared every tween: a cross-fade begun by the new scene's start
  // would leave the old backdrop on screen, and both held, for good.
  if (m_CrossFading && LastEffectLayer && CurEffectLayer) CrossFade(LastEffectLayer, CurEffectLayer);
}

void EffectLayerManager::LoadEffectLayer(const std::string& PrefabPath, bool isPlayAni) {
  if (PrefabPath == CurShowEffectPath) return;
  std::string resource = std::string(EffectLayerPath) + "/" + PrefabPath;
  if (!std::filesystem::exists(Paths::Resource(resource + ".png"))) return;  // keep the current backdrop

  GameObject* layer = UiBuild::Fill(PrefabPath, EffectLayerParent);
  // The picture keeps its shape on any screen: it covers it and is cropped at the sides or the
  // top, the scenery along its bottom edge always in view.
  GameObject* pictureObject = UiBuild::Node("Picture", layer);
  UiBuild::Anchor(pictureObject, {0.5f, 0}, {0, 0});
  pictureObject->AddComponent<RatioFitter>()->aspectRatio = kBackdropAspect;
  Image* picture = UiBuild::AddSprite(pictureObject, resource);
  // Drawn from the game's own decode (kept packed, and scaled as it is drawn) from the first
  // frame on: the picture by path alone would be a second full-screen copy, kept by the renderer.
  if (DataManager::Instance) picture->texture = DataManager::Instance->GetCacheTex2D(resource, false);
  picture->raycastTarget = false;
  auto* helper = layer->AddComponent<EffectLayerHepler>();
  helper->m_RawImage = picture;
  helper->m_Tex2DBytesPath = resource;
  auto* group = layer->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;

  GameObject* previous = CurEffectLayer;
  LastEffectLayer = previous;
  CurEffectLayer = layer;
  CurShowEffectPath = PrefabPath;

  if (!previous) {
    group->alpha = 1;
    return;
  }
  auto* oldGroup = previous->GetComponent<CanvasGroup>();
  if (isPlayAni) {
    group->alpha = 1;
    layer->SetAsFirstSibling();
    StartCoroutine(ScenerySwitch(Ref<GameObject>(previous), Ref<GameObject>(layer)));
    return;
  }
  group->alpha = 0;
  if (oldGroup) oldGroup->alpha = 1;
  CrossFade(previous, layer);
}

void EffectLayerManager::CrossFade(GameObject* from, GameObject* to) {
  m_CrossFading = true;
  auto seq = DOSequence(gameObject());
  if (auto* group = to->GetComponent<CanvasGroup>()) seq.Append(DOFade(group, 1, 0.5f));
  if (auto* oldGroup = from->GetComponent<CanvasGroup>()) seq.Insert(0, DOFade(oldGroup, 0, 0.5f));
  Ref<EffectLayerManager> self(this);
  seq.OnComplete([self] {
    if (!self) return;
    self->m_CrossFading = false;
    if (self->LastEffectLayer) GameObject::Destroy(self->LastEffectLayer);
    self->LastEffectLayer = nullptr;
  });
}

Routine EffectLayerManager::ScenerySwitch(Ref<GameObject> oldLayer, Ref<GameObject> newLayer) {
  if (oldLayer) {
    if (auto* g = oldLayer->GetComponent<CanvasGroup>()) g->alpha = 1;
  }
  co_await Wait(1);
  AudioModule::Instance().PlayAudioEffect("scenery_switch");
  if (oldLayer) DissolveIntoParticles(oldLayer.Get());
  if (oldLayer) {
    if (auto* g = oldLayer->GetComponent<CanvasGroup>()) DOFade(g, 0, 2);
  }
  co_await Wait(2);
  co_await Wait(0.5);
  if (oldLayer) GameObject::Destroy(oldLayer.Get());
  if (LastEffectLayer == oldLayer.RawUnchecked()) LastEffectLayer = nullptr;
}

// The old picture breaks into pieces, each showing its own part of the picture, which drift up,
// shrink and fade while the picture itself fades out under them.
void EffectLayerManager::DissolveIntoParticles(GameObject* oldLayer) {
  if (!m_SceneryParticle) return;
  auto* helper = oldLayer->GetComponent<EffectLayerHepler>();
  Image* picture = helper ? helper->m_RawImage : nullptr;
  if (!picture) return;
  m_SceneryParticle->SetActive(true);
  const GameObject* source = picture->gameObject();
  const Rect local = source->LocalRect();
  const Affine toWorld = source->LocalToWorld();
  constexpr int kColumns = 9, kRows = 16;
  const Vector2 piece{local.width / kColumns, local.height / kRows};
  float longest = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const Vector2 centre = toWorld.Apply({local.x + (col + 0.5f) * piece.x, local.y + local.height - (row + 0.5f) * piece.y});
      GameObject* mote = UiBuild::Node("Piece", m_SceneryParticle, {0, 0}, piece * 1.02f);
      mote->SetWorldPosition(centre);
      Image* image = UiBuild::AddImage(mote, Color::White());
      image->sprite = picture->sprite;
      image->texture = picture->texture;
      image->uvRect = {static_cast<float>(col) / kColumns, static_cast<float>(row) / kRows, 1.0f / kColumns,
                       1.0f / kRows};
      image->raycastTarget = false;
      // The top of the picture goes first, so the scenery seems to blow away upwards.
      const float delay = Random::Range(0.0f, 0.5f) + 0.6f * row / kRows;
      const float life = Random::Range(1.1f, 1.7f);
      longest = std::max(longest, delay + life);
      const Vector2 drift{Random::Range(-120.0f, 120.0f), Random::Range(260.0f, 620.0f)};
      DOAnchorPos(mote, mote->rect().anchoredPosition + drift, life).SetDelay(delay).SetEase(Ease::InSine);
      DOScale(mote, Random::Range(0.1f, 0.4f), life).SetDelay(delay).SetEase(Ease::InQuad);
      DOLocalRotateZ(mote, Random::Range(-90.0f, 90.0f), life).SetDelay(delay);
      DOFade(image, 0, life).SetDelay(delay).SetEase(Ease::InQuad);
    }
  }
  auto* relay = m_SceneryParticle->GetComponent<EffectAniEvent>();
  if (!relay) {
    relay = m_SceneryParticle->AddComponent<EffectAniEvent>();
    relay->HandleParticleSystemStoppedEvent = [](GameObject* particles) {
      for (const auto& child : particles->children()) GameObject::Destroy(child.get());
    };
  }
  Ref<EffectAniEvent> stopped(relay);
  Tweens().DelayedCall(longest, [stopped] {
    if (stopped) stopped->OnParticleSystemStopped();
  });
}
