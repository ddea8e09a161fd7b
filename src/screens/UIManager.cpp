/*
 * Tracks panels in two collections: m_UIDict maps a path to its panel, and m_UIList orders the
 * shown paths with the latest at the front. Showing a path creates a panel if none is alive and
 * lists it; closing drops its records at once while the panel finishes its own exit animation. The
 * front of the list decides whether pointer and back input are taken. One event announces each
 * successful show, another that a close or hide has left the list empty.
 */
#include "screens/UIManager.h"

#include "core/GameSceneManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "services/audio/AudioModule.h"

using namespace engine;

void UIManager::OnInit() {
  // The registration makes a scene change reach SceneChanged, which closes every panel; OnDestroy
  // takes it back.
  if (GameSceneManager::CheckInstance()) GameSceneManager::Instance().AddSceneChangeListener(this);
  gameObject()->rect().Stretch();
  m_Canvas = gameObject()->AddComponent<Canvas>();
  m_Canvas->sortingLayer = SortingLayer::Dialog;
  m_Canvas->sortingOrder = 0;
  // Without a prefab resource the toast is built in code, so messages do not depend on the asset.
  GameObject* toast = Resources::HasPrefab("Prefabs/MessagePanel") ? Resources::Instantiate("Prefabs/MessagePanel", gameObject())
                                                                      : MessagePanel::Build(gameObject());
  m_MessagePanel = toast ? toast->GetComponent<MessagePanel>() : nullptr;
  InputStack::Push(this, InputLayer::Panel);
  if (toast) {
    // The toast draws above every panel.
    toast->AddComponent<Canvas>()->sortingLayer = SortingLayer::UpDialog;
    toast->SetActive(false);
  }
}

UIBase* UIManager::Create(const std::string& PanelPath) {
  GameObject* object = Resources::Instantiate(PanelPath, gameObject());
  if (!object) return nullptr;
  auto* panel = object->GetComponent<UIBase>();
  if (!panel) {
    Log::Error("panel {} has no UIBase component", PanelPath);
    GameObject::Destroy(object);
    return nullptr;
  }
  // A Ref is stored because a panel can be destroyed elsewhere; GetUI then yields null and the
  // next show overwrites this entry.
  m_UIDict[PanelPath] = Ref<UIBase>(panel);
  return panel;
}

void UIManager::ShowUI(const std::string& PanelPath, const UIParams& Parm) {
  ShowUIAndResiterCallback(PanelPath, {}, Parm);
}

void UIManager::ShowUIAndResiterCallback(const std::string& PanelPath, const UICallbacks& Callbacks, const UIParams& Parm) {
  if (!GetUI(PanelPath)) {
    UIBase* panel = Create(PanelPath);
    if (!panel) return;  // a missing resource fails before anything is listed
    // Callbacks go in before Show, since a panel without content or animation runs OnShowOver
    // inside that call.
    if (!Callbacks.empty()) panel->ResiterCallback(Callbacks);
    panel->Show(PanelPath, &Parm);
  } else if (!Callbacks.empty()) {
    GetUI(PanelPath)->ResiterCallback(Callbacks);
  }
  m_UIList.insert(m_UIList.begin(), PanelPath);
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_EXIST_SHOW_DIALOG);
}

UIBase* UIManager::GetUI(const std::string& PanelPath) const {
  auto it = m_UIDict.find(PanelPath);
  return it == m_UIDict.end() ? nullptr : it->second.Get();
}

// Erases only the entry nearest the front: with A, B, A listed, removing A leaves B, A. A path
// that is not listed changes nothing.
void UIManager::RemoveFirst(const std::string& PanelPath) {
  auto it = std::find(m_UIList.begin(), m_UIList.end(), PanelPath);
  if (it != m_UIList.end()) m_UIList.erase(it);
}

void UIManager::CloseUI(const std::string& PanelPath) {
  UIBase* panel = GetUI(PanelPath);
  if (!panel) {
    m_UIDict.erase(PanelPath);
    return;
  }
  panel->Close(false);
  // The entry goes while the exit animation may still be running, so showing the same path again
  // builds a new panel instead of finding the one that is leaving.
  m_UIDict.erase(PanelPath);
  RemoveFirst(PanelPath);
  if (m_UIList.empty()) EventManager::Instance().TriggerEvent(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
}

void UIManager::CloseUI(UIBase* uiBase) {
  if (!uiBase) return;
  for (const auto& path : m_UIList) {
    if (GetUI(path) == uiBase) {
      std::string found = path;  // CloseUI edits the list
      CloseUI(found);
      return;
    }
  }
}

void UIManager::HideUI(const std::string& PanelPath) {
  UIBase* panel = GetUI(PanelPath);
  if (!panel) return;
  panel->gameObject()->SetActive(false);
  RemoveFirst(PanelPath);
  if (m_UIList.empty()) EventManager::Instance().TriggerEvent(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
}

void UIManager::CloseAllUI() {
  // The toast is not in m_UIDict, so it is hidden here and kept for later messages.
  if (m_MessagePanel) m_MessagePanel->Hide();
  for (auto& [path, panel] : m_UIDict)
    if (panel) GameObject::Destroy(panel->gameObject());  // panels destroyed elsewhere are skipped
  // Noted before clearing, so the event is sent only if something was listed, and listeners run
  // when both collections are already empty.
  bool hadEntries = !m_UIList.empty();
  m_UIList.clear();
  m_UIDict.clear();
  if (hadEntries) EventManager::Instance().TriggerEvent(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
}

bool UIManager::OnPointer(const PointerEvent&) { return GetLastOpenUI() != nullptr; }

bool UIManager::OnBack() {
  // Every back key that no full-screen ad took sounds, whoever acts on it.
  AudioModule::Instance().PlayAudioEffect("click");
  UIBase* top = GetLastOpenUI();
  if (!top) return false;
  if (top->GetEscapeType() == EscapeType::Close) CloseUI(top);
  return true;
}

UIBase* UIManager::GetLastOpenUI() const { return m_UIList.empty() ? nullptr : GetUI(m_UIList.front()); }

// Unlike GetLastOpenUI, this searches the whole list and counts only panels that are active in the
// hierarchy.
bool UIManager::IsOpenDailogOrPanel() const {
  for (const auto& path : m_UIList)
    if (UIBase* panel = GetUI(path); panel && panel->gameObject()->activeInHierarchy()) return true;
  return false;
}

void UIManager::ShowMessage(const std::string& str) {
  if (m_MessagePanel) m_MessagePanel->Show(str);
}

void UIManager::SceneChanged() { CloseAllUI(); }

void UIManager::OnDestroy() {
  if (GameSceneManager::CheckInstance()) GameSceneManager::Instance().RemoveSceneChangeListener(this);
}
