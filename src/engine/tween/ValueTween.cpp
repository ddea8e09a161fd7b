/*
 * Animates one value through a getter and a setter. The Make and Set calls choose the shape and
 * options beforehand, Startup reads the current value and works out m_start, m_end and m_change,
 * and Apply computes each new value from those. SetFrom and SetFromValue fix the start early,
 * which makes Startup return at once. In additive mode only the difference since the last step is
 * written, with m_applied as the record of what was already added.
 */
#include "engine/tween/ValueTween.h"

#include "engine/Random.h"
#include "engine/tween/TweenShapes.h"

namespace engine::tween {

ValueTween::ValueTween(Getter getter, Setter setter, const Values& end, float duration)
    : m_get(std::move(getter)), m_set(std::move(setter)), m_given(end) {
  m_duration = duration > 0 ? duration : 0;
  m_start = m_end = m_applied = Filled(end.count, 0);
  m_change = m_start;
}

void ValueTween::MakePunch(int vibrato, float elasticity) {
  m_shape = Shape::Punch;
  m_vibrato = vibrato;
  m_elasticity = elasticity;
}

void ValueTween::MakeShake(int vibrato, float randomness, bool fadeOut) {
  m_shape = Shape::Shake;
  m_vibrato = vibrato;
  m_randomness = randomness;
  m_fadeOut = fadeOut;
}

void ValueTween::MakeJump(float power, int jumps) {
  m_shape = Shape::Jump;
  m_jumpPower = power;
  m_jumps = jumps < 1 ? 1 : jumps;
}

void ValueTween::MakeBezier(std::vector<Values> points) {
  m_shape = Shape::Bezier;
  // Drops an incomplete last curve: 7 points become 6, two whole curves.
  points.resize(points.size() / 3 * 3);
  m_points = std::move(points);
  if (!m_points.empty()) m_given = m_points.back();
}

Values ValueTween::Read() const {
  Values v = m_get ? m_get() : Filled(m_given.count, 0);
  // Forces the count to that of the given value, so the later arithmetic covers the same
  // components whatever the getter reports.
  v.count = m_given.count;
  return v;
}

void ValueTween::Write(const Values& value) {
  if (m_set) m_set(value);
}

void ValueTween::SetFrom(bool relative) { BeginFrom(m_given, relative); }

void ValueTween::SetFromValue(const Values& start, bool relative) {
  Values given = start;
  given.count = m_given.count;
  BeginFrom(given, relative);
}

void ValueTween::BeginFrom(const Values& start, bool relative) {
  if (IsStarted() || IsKilled() || m_shape != Shape::Line || m_additive) return;
  if (!IsAlive()) return;
  Values current = Read();
  // The current value becomes the end. With 10 now and 4 given, the tween runs from 4 to 10, or
  // from 14 to 10 when relative.
  m_end = current;
  m_start = relative ? current + start : start;
  m_change = m_end - m_start;
  m_startKnown = true;
  Write(m_start);
}

void ValueTween::Startup() {
  if (m_startKnown) return;
  const int n = m_given.count;
  if (m_additive) {
    // An additive tween works in offsets, so it starts at zero and doesn't need to read the value
    // here.
    m_start = Filled(n, 0);
    m_end = m_given;
    m_change = m_given;
    m_applied = Filled(n, 0);
    return;
  }
  m_start = Read();
  switch (m_shape) {
    case Shape::Line:
    case Shape::Jump:
      m_end = m_relative ? m_start + m_given : m_given;
      if (m_shortestAngle)
        for (int i = 0; i < n; ++i) m_end[i] = ShortestAngleEnd(m_start[i], m_end[i]);
      break;
    case Shape::Punch:
      m_halfWaves = PunchHalfWaves(m_vibrato, m_duration);
      m_end = m_start;
      break;
    case Shape::Shake:
      m_points = MakeShakeWaypoints(m_given, m_vibrato, m_duration, m_randomness, m_fadeOut,
                                    engine::Random::Generator());
      m_end = m_start;
      break;
    case Shape::Bezier:
      if (m_relative)
        for (auto& p : m_points) p = p + m_start;
      m_end = m_points.empty() ? m_start : m_points.back();
      break;
  }
  m_change = m_end - m_start;
}

void ValueTween::Apply(int loop, float eased, float linear, bool /*fire*/) {
  if (!OwnTargetAlive()) return;
  const int n = m_given.count;
  const float steps = static_cast<float>(loop);  // whole changes added by incremental loops
  Values out;
  switch (m_shape) {
    case Shape::Line:
      // With start 0, change 10, loop 2 and eased 0.5 this gives 25: two whole changes plus half
      // of the third.
      out = m_start + m_change * (steps + eased);
      break;
    case Shape::Punch:
      out = m_start + m_given * PunchCurve(eased, m_halfWaves, m_elasticity);
      break;
    case Shape::Shake:
      out = m_start + ShakeOffset(m_points, n, eased);
      break;
    case Shape::Jump: {
      out = m_start + m_change * (steps + eased);
      // The hop goes on the second component, or on the only one if there is just one. It follows
      // linear progress, so the ease bends the travel but not the hops.
      int up = n >= 2 ? 1 : 0;
      out[up] += m_jumpPower * JumpArc(linear, m_jumps);
      break;
    }
    case Shape::Bezier:
      out = BezierPath(m_start, m_points, eased) + m_change * steps;
      break;
  }
  if (m_additive) {
    Values offset = out;
    Values current = Read();
    // If 3 was added so far and the offset is now 5, only 2 more is added to the current value, so
    // changes made by others survive.
    Write(current + (offset - m_applied));
    m_applied = offset;
    return;
  }
  Write(out);
}

void ValueTween::ResetToStart() {
  if (!OwnTargetAlive()) return;
  if (m_additive) {
    // Takes back just this tween's share and then clears the record, or the next Apply would
    // subtract it again.
    Write(Read() - m_applied);
    m_applied = Filled(m_given.count, 0);
    return;
  }
  Write(m_start);
}

void ValueTween::Release() {
  Tween::Release();
  // Dropping the functions also frees whatever they captured. Read and Write accept the empty
  // state.
  m_get = nullptr;
  m_set = nullptr;
}

}  // namespace engine::tween
