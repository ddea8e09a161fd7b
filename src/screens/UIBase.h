#pragma once
// Base of every panel: how it enters and leaves the screen and what the back key does to it.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Tweens.h"

// What the back key does to the top panel: close it, or nothing (the panel keeps the key).
enum class EscapeType { None = 0, Close = 1 };
using WindowEscapeType = EscapeType;
enum class PanelShowType { None = 0, InOutBack = 1, Largen = 2, Spread = 3, Fade = 4 };
enum class UIType { Dialog = 0, Panel = 1 };

using UIParams = std::vector<std::any>;
using UICallbacks = std::vector<std::function<void()>>;

// An empty component class panels share.
class Base : public engine::Component {};

class UIBase : public Base {
 public:
  WindowEscapeType EscapeType = WindowEscapeType::Close;
  PanelShowType ShowType = PanelShowType::Largen;
  UIType UiType = UIType::Dialog;
  std::string PanelPath;
  // The rectangle the entry and exit animations move; without it the panel shows at once.
  engine::GameObject* m_Content = nullptr;

  virtual void OnShow(const UIParams& /*Parm*/) {}
  virtual void OnClose(engine::SequenceHandle& /*sequence*/) {}
  virtual void OnResiterCallback(const UICallbacks& /*Callbacks*/) {}
  virtual void OnShowOver() {}
  virtual void OnCloseOver() {}

  void Show(const std::string& Path, const UIParams* Parm);
  void Close(bool isAutoDestroy = true);
  void ResiterCallback(const UICallbacks& Callbacks) { OnResiterCallback(Callbacks); }
  void DoShow() { OnShowOver(); }
  void DoClose();

  ::EscapeType GetEscapeType() const { return EscapeType; }

 private:
  engine::CanvasGroup* Group();
};
