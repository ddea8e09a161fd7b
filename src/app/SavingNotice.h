#pragma once
// Tells the player once each time their progress stops reaching the disk (a read-only folder,
// a full disk); the preference store keeps the values and retries by itself.
#include <string>

#include "engine/Object.h"

class SavingNotice : public engine::Component {
 public:
  static constexpr const char* Text =
      "Your progress can't be saved right now. Free some space or check the game's folder.";

  void Update() override;

 private:
  static constexpr int kSettleFrames = 5;
  bool m_Told = false;
  std::string m_Scene;
  int m_SceneFrames = 0;
};
