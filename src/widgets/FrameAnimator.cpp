/*
 * Steps an Image through its sprites by accumulated frame time, looping until halted. Play and
 * Stop rewind to the first picture, whereas Pause and Resume only flip DoAnim and so keep the
 * position.
 */
#include "widgets/FrameAnimator.h"

#include "engine/Time.h"

void FrameAnimator::Awake() {
  if (!Container) Container = gameObject()->GetComponent<engine::Image>();
  Init();
}

void FrameAnimator::Show() {
  if (Container && Ticked >= 0 && Ticked < static_cast<int>(Frames.size())) Container->sprite = Frames[Ticked];
}

void FrameAnimator::Init() {
  Ticked = 0;
  time = 0;
  DoAnim = PlayAwake;
  Show();
}

void FrameAnimator::Play() {
  Ticked = 0;
  time = 0;
  DoAnim = true;
  Show();
}

void FrameAnimator::Stop() {
  DoAnim = false;
  Ticked = 0;
  time = 0;
  Show();
}

void FrameAnimator::Update() {
  if (!DoAnim || Frames.empty()) return;
  time += engine::Time::deltaTime();
  // The delay becomes negative time and is then zeroed, so it is waited out only once.
  if (Delay > 0) {
    time -= Delay;
    Delay = 0;
  }
  if (time <= Speed) return;
  ++Ticked;
  if (Ticked >= static_cast<int>(Frames.size())) {
    // The wrapping advance keeps the time, as the original does: the first picture may be short.
    Ticked = 0;
  } else {
    time = 0;
  }
  if (Ticked == ActionFrame && FrameEvent) FrameEvent();
  Show();
}
