#pragma once
// The engine's one random generator (seedable with --seed). Deterministic across platforms.
#include <cstdint>

namespace engine {

struct Random {
  static void Seed(uint64_t seed);
  // Integers: min inclusive, max exclusive (min when max <= min).
  static int Range(int min, int max);
  // Floats: both ends inclusive.
  static float Range(float min, float max);
  static float Value();  // [0, 1], both inclusive
  static uint32_t Next();
};

}  // namespace engine
