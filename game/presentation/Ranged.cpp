/*
 * Implements clamped int and float ranges: reads and SetValue share one clamp, while the bounds
 * and raw number stay open to direct changes, so reads clamp again.
 */
#include "game/presentation/Ranged.h"

#include <climits>
#include <cstdint>

#include "engine/core/Random.h"

namespace game::Ranged {

namespace {
template <class T>
T ClampInto(T v, T min, T max) {
  // The upper bound is tested first, which matters when the bounds are crossed: with Min 5 and Max
  // 3, 4 gives 3 but 2 gives 5.
  if (v > max) return max;
  if (v < min) return min;
  return v;
}
}  // namespace

rint::rint(int v, int min, int max) : Min(min), Max(max) {
  SetValue(v);
}
rint::rint(int min, int max) : Min(min), Max(max) {}
int rint::Value() const {
  return ClampInto(value, Min, Max);
}
void rint::SetValue(int v) {
  value = ClampInto(v, Min, Max);
}

int rint::RandomValue() const {
  if (Max <= Min) return Min;
  // Max + 1 would overflow at INT_MAX: shift the range down by one instead, or draw all 32 bits
  // when the range is every int.
  if (Max < INT_MAX) return engine::Random::Range(Min, Max + 1);
  // Range leaves out its upper bound, so drawing from Min - 1 up to INT_MAX - 1 and adding 1
  // covers Min to INT_MAX.
  if (Min > INT_MIN) return engine::Random::Range(Min - 1, Max) + 1;
  return static_cast<int>(static_cast<int32_t>(engine::Random::Next()));
}

bool rint::IsMin() const {
  return Value() == Min;
}
bool rint::IsMax() const {
  return value > Max || Value() == Max;
}

float rint::Percent() const {
  if (value > Max) return 1.0f;
  // Avoids dividing by zero. Min plays no part in the fraction: 50 in a range of 50 to 100 gives
  // 0.5, not 0.
  if (Max == 0) return Value() == Max ? 1.0f : 0.0f;
  return static_cast<float>(Value()) / static_cast<float>(Max);
}

rfloat::rfloat(float v, float min, float max) : Min(min), Max(max) {
  SetValue(v);
}
rfloat::rfloat(float min, float max) : Min(min), Max(max) {}
float rfloat::Value() const {
  return ClampInto(value, Min, Max);
}
void rfloat::SetValue(float v) {
  value = ClampInto(v, Min, Max);
}
float rfloat::RandomValue() const {
  return engine::Random::Range(Min, Max);
}
bool rfloat::IsMin() const {
  return Value() == Min;
}
bool rfloat::IsMax() const {
  return value > Max || Value() == Max;
}

}  // namespace game::Ranged
