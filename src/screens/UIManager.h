#pragma once
// Opens panels by resource path with their entry animation, keeps the most recent first for the
// back key, closes them with their exit animation, and owns the toast. While a panel is open it
// takes the pointer and the back key from the scene under it.
#include <map>
#include <string>
#include <vector>

#include "core/GameShell.h"
#include "core/MonoSingleton.h"
#include "engine/InputStack.h"
#include "screens/MessagePanel.h"
#include "screens/UIBase.h"

class UIManager : public MonoSingleton<UIManager>, public ISceneChangeListener, public engine::InputHandler {
 public:
  void OnInit() override;
  void OnDestroy() override;
  bool OnPointer(const engine::PointerEvent& event) override;
  bool OnBack() override;

  void ShowUI(const std::string& PanelPath, const UIParams& Parm = {});
  void ShowUIAndResiterCallback(const std::string& PanelPath, const UICallbacks& Callbacks, const UIParams& Parm = {});
  UIBase* GetUI(const std::string& PanelPath) const;
  void CloseUI(UIBase* uiBase);
  void CloseUI(const std::string& PanelPath);
  void HideUI(const std::string& PanelPath);
  void CloseAllUI();
  UIBase* GetLastOpenUI() const;
  bool IsOpenDailogOrPanel() const;
  void ShowMessage(const std::string& str);
  void SceneChanged() override;

  const std::vector<std::string>& OpenList() const { return m_UIList; }
  MessagePanel* Message() const { return m_MessagePanel; }

 private:
  UIBase* Create(const std::string& PanelPath);
  void RemoveFirst(const std::string& PanelPath);

  engine::Canvas* m_Canvas = nullptr;
  MessagePanel* m_MessagePanel = nullptr;
  std::map<std::string, engine::Ref<UIBase>> m_UIDict;
  std::vector<std::string> m_UIList;
};
