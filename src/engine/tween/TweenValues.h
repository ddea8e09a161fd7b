/*
 * Converts caller types to a small fixed array of floats and back, so that tween code can do its
 * arithmetic without knowing the type. ValueTraits picks the component count at compile time;
 * ToValues and FromValues are the two directions. Between them, the operators work on the first
 * count components.
 */
#pragma once
// The values a tween animates, as up to four floats, and the bridge to caller types.
//
// Any arithmetic type is one component; a type with members r, g, b, a is four; x, y, z three;
// x, y two. Other types can specialise ValueTraits<T>.
#include <array>
#include <cmath>
#include <concepts>
#include <type_traits>

namespace engine::tween {

struct Values {
  std::array<float, 4> v{};
  int count = 1;

  float& operator[](int i) { return v[static_cast<size_t>(i)]; }
  float operator[](int i) const { return v[static_cast<size_t>(i)]; }
};

// The result takes its count from the left operand, and components of b beyond that are ignored.
// The left side is taken by value, so the caller's copy is unchanged.
inline Values operator+(Values a, const Values& b) {
  for (int i = 0; i < a.count; ++i) a[i] += b[i];
  return a;
}
inline Values operator-(Values a, const Values& b) {
  for (int i = 0; i < a.count; ++i) a[i] -= b[i];
  return a;
}
inline Values operator*(Values a, float s) {
  for (int i = 0; i < a.count; ++i) a[i] *= s;
  return a;
}
// Component-wise product (shake strength times direction).
inline Values Scale(Values a, const Values& b) {
  for (int i = 0; i < a.count; ++i) a[i] *= b[i];
  return a;
}
// The count must stay within 0..4, the size of the array; the loop does not check it.
inline Values Filled(int count, float value) {
  Values out;
  out.count = count;
  for (int i = 0; i < count; ++i) out[i] = value;
  return out;
}

namespace detail {
template <class T> concept HasRgba = requires(T t) { t.r; t.g; t.b; t.a; };
template <class T> concept HasXyz = requires(T t) { t.x; t.y; t.z; };
template <class T> concept HasXy = requires(T t) { t.x; t.y; };

template <class M>
void Assign(M& member, float value) {
  // Integers are rounded, not truncated, so 2.7 is stored as 3 and a counter reaches its end value
  // even if the float lands just below it.
  if constexpr (std::is_integral_v<M>)
    member = static_cast<M>(std::lround(value));
  else
    member = static_cast<M>(value);
}
}  // namespace detail

template <class T>
struct ValueTraits {
  // The order matters: a type with x, y and z also satisfies HasXy, so the three-component test
  // has to come first. A type with r, g, b and a counts as four even if it has x and y too.
  static constexpr int kCount = std::is_arithmetic_v<T> ? 1
                                : detail::HasRgba<T>    ? 4
                                : detail::HasXyz<T>     ? 3
                                : detail::HasXy<T>      ? 2
                                                        : 0;
  static_assert(kCount > 0, "specialise engine::tween::ValueTraits for this type");

  static Values ToValues(const T& value) {
    Values out;
    out.count = kCount;
    if constexpr (std::is_arithmetic_v<T>) {
      out[0] = static_cast<float>(value);
    } else if constexpr (kCount == 4) {
      out.v = {static_cast<float>(value.r), static_cast<float>(value.g),
               static_cast<float>(value.b), static_cast<float>(value.a)};
    } else if constexpr (kCount == 3) {
      out.v = {static_cast<float>(value.x), static_cast<float>(value.y),
               static_cast<float>(value.z), 0};
    } else {
      out.v = {static_cast<float>(value.x), static_cast<float>(value.y), 0, 0};
    }
    return out;
  }

  static T FromValues(const Values& in) {
    // T must be default constructible. Members other than the components keep their default value,
    // as they are not carried through Values.
    T out{};
    if constexpr (std::is_arithmetic_v<T>) {
      detail::Assign(out, in[0]);
    } else if constexpr (kCount == 4) {
      detail::Assign(out.r, in[0]);
      detail::Assign(out.g, in[1]);
      detail::Assign(out.b, in[2]);
      detail::Assign(out.a, in[3]);
    } else {
      detail::Assign(out.x, in[0]);
      detail::Assign(out.y, in[1]);
      if constexpr (kCount == 3) detail::Assign(out.z, in[2]);
    }
    return out;
  }
};

}  // namespace engine::tween
