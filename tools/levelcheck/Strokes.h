#pragma once
// What the timing and margin checks play instead of a level's solution as it stands: the press
// times and the perturbed solutions. Plain functions of their seeds, the same on every build (the
// browser's too): no draw order is left to a compiler.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace levelcheck {

// Seconds after drawing is allowed at which the timing check presses: `from`, `from` + `step`, ...
// up to `to` inclusive (0.5, 0.75, ..., 6 by default: 23 times), each computed from its index so
// no rounding builds up.
std::vector<float> PressDelays(float from = 0.5f, float to = 6.0f, float step = 0.25f);

// Perturbation `index` of a solution's `points` (the start point `start` stays put): every point
// moved by up to `radius` in a direction and distance drawn from `seed` and `index`, each kept at
// least `minGap` from the point before it (the start point for the first) so the drawer keeps
// every one. A point that no draw puts that far out keeps its own place when that is far enough,
// else the farthest of its draws.
std::vector<engine::Vec2> Perturb(std::span<const engine::Vec2> points, engine::Vec2 start, uint32_t seed,
                                  int index, float radius = 0.15f, float minGap = 0.15f);

}  // namespace levelcheck
