/*
 * Produces repeatable pseudo-random numbers from one global state shared by all callers. Next
 * advances it and the other draws build on Next, so the same seed and order of calls give the same
 * sequence.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and the same on every platform.
uint32_t gState[4] = {0x9e3779b9u, 0x243f6a88u, 0xb7e15162u, 0x8aed2a6bu};
uint32_t Rotl(uint32_t x, int k) {
  // Needs k from 1 to 31, since shifting by 32 is undefined.
  return (x << k) | (x >> (32 - k));
}
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t s = seed;
  uint64_t a = SplitMix(s), b = SplitMix(s);
  gState[0] = static_cast<uint32_t>(a);
  gState[1] = static_cast<uint32_t>(a >> 32);
  gState[2] = static_cast<uint32_t>(b);
  // Forces one bit on, because an all-zero state would produce nothing but zeros.
  gState[3] = static_cast<uint32_t>(b >> 32) | 1u;
}

uint32_t Random::Next() {
  uint32_t result = Rotl(gState[1] * 5, 7) * 9;
  uint32_t t = gState[1] << 9;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 11);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Scales 32 random bits to the span without division: span 10 and a draw of 0x80000000 give 5.
  // The result stays below max.
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
}

float Random::Value() {
  // Dividing by 2^32 - 1 makes both 0 and 1 possible results.
  return static_cast<float>(Next() / 4294967295.0);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace engine
