#pragma once

#include <cstdint>

namespace art {

// Small fixed generator so the pictures come out the same with every compiler and library.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_State(seed * 0x9E3779B97F4A7C15ull + 1) {}

    float Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 7;
        m_State ^= m_State << 17;
        return static_cast<float>(m_State >> 40) / static_cast<float>(1ull << 24);
    }

    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint64_t m_State;
};

} // namespace art
