/*
 * Runs a panel's life on screen: Show passes the parameters in, activates the object and starts
 * the entry tween; Close plays the matching exit tween, and DoClose destroys the object.
 * OnShowOver and OnCloseOver run at the end of entry and exit, whether or not an animation was
 * played. Tween callbacks hold a Ref and test it, because the panel may be gone before they fire.
 */
#include "screens/UIBase.h"

#include "engine/Ui.h"
#include "services/audio/AudioModule.h"

using namespace engine;

CanvasGroup* UIBase::Group() {
  // The group is added on first need, so a panel built without one can still fade and be disabled.
  auto* group = gameObject()->GetComponent<CanvasGroup>();
  return group ? group : gameObject()->AddComponent<CanvasGroup>();
}

void UIBase::Show(const std::string& Path, const UIParams* Parm) {
  if (Parm) OnShow(*Parm);
  AudioModule::Instance().PlayAudioEffect("dialog_show");
  PanelPath = Path;
  gameObject()->SetActive(true);
  if (!m_Content) {
    OnShowOver();
    return;
  }
  CanvasGroup* group = Group();
  Ref<UIBase> self(this);
  auto done = [self] {
    if (self) self->DoShow();
  };
  switch (ShowType) {
    case PanelShowType::InOutBack:
      m_Content->rect().anchoredPosition = {0, 2000};
      DOAnchorPos(m_Content, {0, 0}, 0.5f).SetEase(Ease::InOutBack).OnComplete(done);
      break;
    case PanelShowType::Largen: {
      m_Content->rect().localScale = {0.3f, 0.3f, 0.3f};
      group->alpha = 0;
      auto seq = DOSequence(gameObject());
      seq.Append(DOScale(m_Content, 1.0f, 0.3f).SetEase(Ease::OutBack));
      // The fade runs beside the scale from time 0 and ends at 0.1 s, so the panel is opaque for
      // most of its growth.
      seq.Insert(0, DOFade(group, 1, 0.1f).SetEase(tween::kDefaultEase));
      seq.OnComplete(done);
      break;
    }
    case PanelShowType::Spread:
      m_Content->rect().localScale = {0, 1, 1};
      DOScaleX(m_Content, 1, 0.3f).SetEase(Ease::OutBack).OnComplete(done);
      break;
    case PanelShowType::Fade:
      group->alpha = 0;
      DOFade(group, 1, 0.4f).OnComplete(done);
      break;
    case PanelShowType::None:
      OnShowOver();
      break;
  }
}

void UIBase::Close(bool /*isAutoDestroy*/) {
  if (!m_Content || ShowType == PanelShowType::None) {
    DoClose();
    return;
  }
  AudioModule::Instance().PlayAudioEffect("dialog_close");
  CanvasGroup* group = Group();
  // Input stops reaching a panel that is on its way out.
  group->interactable = false;
  auto seq = DOSequence(gameObject());
  switch (ShowType) {
    case PanelShowType::InOutBack:
      seq.Append(DOAnchorPos(m_Content, {0, 2000}, 0.5f).SetEase(Ease::InOutBack));
      break;
    case PanelShowType::Largen:
      seq.Append(DOScale(m_Content, 0.3f, 0.3f).SetEase(Ease::InBack));
      // Starting at 0.2 s and lasting 0.1 s, the fade ends together with the 0.3 s scale.
      seq.Insert(0.2f, DOFade(group, 0, 0.1f).SetEase(tween::kDefaultEase));
      break;
    case PanelShowType::Spread:
      seq.Append(DOScaleX(m_Content, 0, 0.3f).SetEase(Ease::InBack));
      break;
    case PanelShowType::Fade:
      seq.Append(DOFade(group, 0, 0.4f).SetEase(Ease::InBack));
      break;
    case PanelShowType::None:
      break;
  }
  // The subclass gets the sequence before completion is set, so tweens it adds here can play
  // before DoClose destroys the panel.
  OnClose(seq);
  Ref<UIBase> self(this);
  seq.OnComplete([self] {
    if (self) self->DoClose();
  });
}

void UIBase::DoClose() {
  OnCloseOver();
  GameObject::Destroy(gameObject());
}
