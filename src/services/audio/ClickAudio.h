#pragma once
// Plays a click sound when its control is tapped, for controls without a touch effect of their
// own (plain buttons, rows, icons).
#include <string>

#include "engine/Events.h"
#include "engine/Object.h"

class ClickAudio : public engine::Component, public engine::IPointerClickHandler {
 public:
  std::string ClickName = "click";
  bool playAudio = true;

  void OnPointerClick(engine::PointerEventData& e) override;
};
