/*
 * Produces the variations of a solution that the checks replay: a list of press times, and copies
 * of the stroke with its points shifted at random. Both are computed from the arguments alone.
 * Perturb works along the stroke, measuring each new point from the already moved one before it,
 * so the gap holds in the stroke it returns.
 */
#include "Strokes.h"

#include <cmath>
#include <random>

#include "engine/base/Trig.h"

namespace levelcheck {

using engine::Vec2;

namespace {
constexpr float kTau = 6.2831853f;
Vec2 Dir(float a) {
  return {engine::Cos(a), engine::Sin(a)};
}
}  // namespace

std::vector<float> PressDelays(float from, float to, float step) {
  std::vector<float> out;
  if (!(step > 0) || !(to >= from)) return out;
  // The small addition keeps a quotient that rounds to just under a whole number from losing the
  // last time. With the defaults, 5.5 / 0.25 = 22, plus one for `from` itself, gives 23.
  const int count = static_cast<int>(std::floor((to - from) / step + 1e-4f)) + 1;
  for (int i = 0; i < count; ++i) out.push_back(from + step * static_cast<float>(i));
  return out;
}

std::vector<Vec2> Perturb(std::span<const Vec2> points, Vec2 start, uint32_t seed, int index, float radius,
                          float minGap) {
  std::mt19937 rng(seed * 2654435761u + static_cast<uint32_t>(index) * 40503u + 1u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  constexpr int kDraws = 64;
  std::vector<Vec2> out;
  out.reserve(points.size());
  Vec2 before = start;
  for (Vec2 p : points) {
    Vec2 best = p;
    float bestGap = -1;
    bool found = false;
    for (int d = 0; d < kDraws; ++d) {
      // Uniform over the disc: the square root of a uniform draw for the distance.
      const float distance = radius * std::sqrt(unit(rng));
      const float angle = unit(rng) * kTau;
      const Vec2 moved = p + Dir(angle) * distance;
      const float gap = Vec2::Distance(moved, before);
      if (gap >= minGap) {
        best = moved;
        found = true;
        break;
      }
      if (gap > bestGap) {
        bestGap = gap;
        best = moved;
      }
    }
    // Reached without a hit after 64 draws, `best` is the farthest draw; the unmoved point
    // replaces it only if that one meets the gap.
    if (!found && Vec2::Distance(p, before) >= minGap) best = p;
    out.push_back(best);
    before = best;
  }
  return out;
}

}  // namespace levelcheck
