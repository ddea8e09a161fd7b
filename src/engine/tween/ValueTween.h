#pragma once
// A tween that reads and writes a value through a getter and a setter: a straight move, or one
// of the shapes (punch, shake, jump, cubic curve). Start values are read when the tween starts.
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValues.h"

namespace engine::tween {

class ValueTween final : public Tween {
 public:
  using Getter = std::function<Values()>;
  using Setter = std::function<void(const Values&)>;

  enum class Shape { Line, Punch, Shake, Jump, Bezier };

  // `end` is the end value of a line or jump, the punch vector, or the shake strength.
  ValueTween(Getter getter, Setter setter, const Values& end, float duration);

  void MakePunch(int vibrato, float elasticity);
  void MakeShake(int vibrato, float randomness, bool fadeOut);
  void MakeJump(float power, int jumps);
  // `points` holds (control 1, control 2, end) per curve; the curve starts at the start value.
  void MakeBezier(std::vector<Values> points);

  void SetRelative(bool relative) override { m_relative = relative; }
  // Start at the end value given (or at `start`), end at the current value; jumps there at once.
  void SetFrom(bool relative) override;
  void SetFromValue(const Values& start, bool relative) override;
  // Adds its change to whatever else moves the value, instead of overwriting it.
  void SetAdditive(bool additive) override { m_additive = additive; }
  void SetShortestAngle(bool shortest) override { m_shortestAngle = shortest; }

  Shape GetShape() const { return m_shape; }
  const Values& StartValue() const { return m_start; }
  const Values& EndValue() const { return m_end; }

  void Release() override;

 protected:
  void Startup() override;
  void Apply(int loop, float eased, float linear, bool fire) override;
  void ResetToStart() override;

 private:
  void BeginFrom(const Values& start, bool relative);
  Values Read() const;
  void Write(const Values& value);

  Getter m_get;
  Setter m_set;
  Shape m_shape = Shape::Line;
  Values m_given;
  Values m_start, m_end, m_change;
  Values m_applied;  // offset already added by an additive tween
  bool m_relative = false;
  bool m_additive = false;
  bool m_shortestAngle = false;
  bool m_startKnown = false;  // From() fixed the start before the tween ran

  int m_vibrato = 10;
  float m_elasticity = 1;
  float m_randomness = 90;
  bool m_fadeOut = true;
  int m_halfWaves = 2;
  float m_jumpPower = 0;
  int m_jumps = 1;
  std::vector<Values> m_points;  // shake waypoints or curve points
};

}  // namespace engine::tween
