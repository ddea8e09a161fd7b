#pragma once
// A timeline of tweens and callbacks. Its ease warps time over the whole sequence; its children
// keep their own eases. Children read their start values when the sequence first reaches them.
//
// Children inside a sequence are driven only by it: their own pause, time scale and update mode
// are ignored, a delay is added to their place on the timeline, and endless loops count as one.
// Nothing can be added once the sequence has started.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

class TweenSequence final : public Tween {
 public:
  TweenSequence();

  // Each returns false (and changes nothing) when the sequence has started, or the tween is
  // missing, already started, already nested, killed, or this sequence itself.
  bool Append(const std::shared_ptr<Tween>& tween);
  bool Join(const std::shared_ptr<Tween>& tween);  // starts with the last one appended/inserted
  bool Insert(float time, const std::shared_ptr<Tween>& tween);
  bool Prepend(const std::shared_ptr<Tween>& tween);
  bool AppendInterval(float seconds);
  bool PrependInterval(float seconds);
  bool AppendCallback(Callback callback);
  bool InsertCallback(float time, Callback callback);
  bool JoinCallback(Callback callback);

  size_t ChildCount() const { return m_items.size(); }
  bool IsAlive() const override;
  void Release() override;

 protected:
  void Apply(int loop, float eased, float linear, bool fire) override;
  void ResetToStart() override;
  void OnLoopRestart() override { ResetToStart(); }
  void OnKilled(bool fireOnKill) override;

 private:
  struct Item {
    std::shared_ptr<Tween> tween;  // or a callback
    Callback callback;
    float start = 0;
    float length = 0;
    float shown = -1;  // local time last shown; -1 = not reached
  };

  bool CanAdd(const std::shared_ptr<Tween>& tween) const;
  bool Place(float time, const std::shared_ptr<Tween>& tween);
  void Drive(Item& item, float time, bool fire);

  std::vector<Item> m_items;
  float m_lastInsert = 0;
  float m_lastTime = 0;
  bool m_sorted = false;
};

}  // namespace engine::tween
