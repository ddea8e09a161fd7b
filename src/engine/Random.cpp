/*
 * One generator, seeded from std::random_device on first use, feeds every draw, so reseeding it
 * restarts the sequence for all callers.
 */
#include "engine/Random.h"

namespace engine::Random {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

void Seed(uint32_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Generator());
}

float Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
  return dist(Generator());
}

float Value() { return Range(0.0f, 1.0f); }

}  // namespace engine::Random
