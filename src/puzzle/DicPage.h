#pragma once
// One page of the dictionary: a vertically scrolling definition with a spinner for a word that
// has none. A drag that goes sideways first is handed to the dictionary's carousel instead.
#include <functional>
#include <string>

#include "engine/ScrollRect.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"

class DicPage : public engine::ScrollRect {
 public:
  static constexpr float SidewaysThreshold = 20;
  static constexpr float Padding = 56;

  engine::Text* m_Message = nullptr;
  engine::GameObject* m_Loading = nullptr;
  bool m_IsDragX = false;
  engine::Vector2 m_StartPos{0, 0};
  engine::Vector2 m_EndPos{0, 0};
  std::function<void()> OnDragStart;
  std::function<void(float)> OnDragKeep;
  std::function<void(float)> OnDragEnd;
  // A finger coming down on the page (it ends the carousel's snap early).
  std::function<void()> OnTouch;
  // The word this page shows (for automation and the carousel's own checks).
  std::string m_Word;

  void Start() override;
  void OnDestroy() override;
  void UpdateMessage(const std::string& message, bool isCallback);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  // A page `size` large under `parent`, showing the spinner.
  static DicPage* Build(engine::GameObject* parent, engine::Vector2 size);

 private:
  engine::TweenHandle m_Spin;
};
