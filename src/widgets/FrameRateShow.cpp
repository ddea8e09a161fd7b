/*
 * Counts frames over windows of about one second and writes each total to a label. Build makes the
 * canvas, box and text and hands the text to the component, whose Start launches the endless Count
 * routine.
 */
#include "widgets/FrameRateShow.h"

#include "engine/Time.h"
#include "engine/UiBuild.h"

using namespace engine;

void FrameRateShow::Start() {
  label.clear();
  StartCoroutine(Count());
}

Routine FrameRateShow::Count() {
  while (true) {
    double elapsed = 0;
    count = 0;
    while (elapsed < 1.0) {
      co_await EndOfFrame();
      ++count;
      // Unscaled time keeps the window at a real second even when the game clock is slowed or
      // stopped.
      elapsed += Time::unscaledDeltaTime();
    }
    label = "frame rate: " + std::to_string(count);
    if (text) text->text = label;
  }
}

GameObject* FrameRateShow::Build(GameObject* parent) {
  GameObject* root = UiBuild::Fill("FrameRateShow", parent);
  root->AddComponent<Canvas>()->sortingLayer = SortingLayer::UpDialog;
  // The bottom-left corner: clear of the buttons every screen keeps along the top.
  GameObject* box = UiBuild::Node("Label", root, {12, 8}, {190, 40});
  UiBuild::Anchor(box, {0, 0}, {12, 8});
  // Keeps the box from catching taps meant for what lies beneath.
  UiBuild::AddImage(box, Color(0, 0, 0, 0.45f), ImageShape::RoundedRect, 12)->raycastTarget = false;
  GameObject* textObject = UiBuild::Fill("Text", box);
  Text* text = UiBuild::AddText(textObject, "frame rate: -", 24, Color::White(), true);
  text->wrap = false;
  auto* show = root->AddComponent<FrameRateShow>();
  show->text = text;
  return root;
}
