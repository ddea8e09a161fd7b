#pragma once
// A frame-by-frame picture animation on the image beside it.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ui.h"

class FrameAnimator : public engine::Component {
 public:
  bool PlayAwake = false;
  std::vector<std::string> Frames;  // sprite paths
  float Speed = 0.1f;               // seconds per picture
  float Delay = 0;                  // seconds before the first advance
  int ActionFrame = -1;             // the picture that raises FrameEvent
  std::function<void()> FrameEvent;
  engine::Image* Container = nullptr;
  int Ticked = 0;
  float time = 0;
  bool DoAnim = false;

  void Awake() override;
  void Update() override;
  void Init();
  void Play();
  void Stop();
  void Pause() { DoAnim = false; }
  void Resume() { DoAnim = true; }

 private:
  void Show();
};
