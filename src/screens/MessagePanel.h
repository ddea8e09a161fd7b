#pragma once
// The single toast line: slides down from the top, stays, slides back.
#include <string>

#include "engine/Tweens.h"
#include "engine/Ui.h"

class MessagePanel : public engine::Component {
 public:
  engine::GameObject* m_Content = nullptr;
  engine::Text* m_MessageText = nullptr;

  void Show(const std::string& message);
  void Hide();
  void OnDestroy() override;

  // Builds the toast's objects under `parent` (the "Prefabs/MessagePanel" prefab).
  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  engine::SequenceHandle m_Sequence;
};
