#pragma once
// The backdrop behind the interface: one picture at a time from "EffectLayer/", swapped with a
// half-second cross-fade or a scenery switch in which the old picture dissolves into particles.
#include <string>

#include <memory>

#include "core/EventInfo.h"
#include "core/GameShell.h"
#include "screens/IThemeSource.h"
#include "engine/Ui.h"

// On the root of each backdrop: its picture.
class EffectLayerHepler : public engine::Component {
 public:
  engine::Image* m_RawImage = nullptr;
  std::string m_Tex2DBytesPath;
  std::shared_ptr<engine::Texture> m_Texture2D;  // the decoded backdrop, from the content cache
  const std::shared_ptr<engine::Texture>& GetTexture2D() const { return m_Texture2D; }
  void Start() override;
};

class EffectLayerManager : public engine::Component, public ISceneChangeListener {
 public:
  static EffectLayerManager* Instance;
  static constexpr const char* EffectLayerPath = "EffectLayer";

  engine::Canvas* Canvas = nullptr;
  engine::GameObject* EffectLayerParent = nullptr;
  engine::GameObject* m_SceneryParticle = nullptr;
  engine::GameObject* CurEffectLayer = nullptr;
  engine::GameObject* LastEffectLayer = nullptr;
  std::string CurShowEffectPath;

  void LoadMonthdEffectLayer();
  void LoadCurrentThemeEffectLayer(bool isPlayAni);
  void SetCanvasLayer(engine::SortingLayer LayerName);
  void SceneChanged() override;

  void Awake() override;
  void OnDestroy() override;

  // Builds the manager's object under `parent`; `themes` names the theme whose backdrop the play
  // screen shows (without it, the first theme).
  static engine::GameObject* Build(engine::GameObject* parent, IThemeSource* themes = nullptr);

 private:
  IThemeSource* m_Themes = nullptr;
  bool m_CrossFading = false;  // LastEffectLayer fades out under CurEffectLayer
  void LoadEffectLayer(const std::string& PrefabPath, bool isPlayAni);
  // Fades `from` out and `to` in over half a second, from where they stand; `from` goes at the end.
  void CrossFade(engine::GameObject* from, engine::GameObject* to);
  engine::Routine ScenerySwitch(engine::Ref<engine::GameObject> oldLayer, engine::Ref<engine::GameObject> newLayer);
  void OnEffectLayerState(EventInfo& info);
  void DissolveIntoParticles(engine::GameObject* oldLayer);
};
