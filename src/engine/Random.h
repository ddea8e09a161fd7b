#pragma once
// The game's single shared random generator, seedable for tests (--seed).
#include <cstdint>
#include <random>

namespace engine::Random {

void Seed(uint32_t seed);
std::mt19937& Generator();

// Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
int Range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1].
float Value();

}  // namespace engine::Random
