#pragma once
// On the root of every level template: the stroke that solves the level. The hint picture shows it
// and the level checker replays it through the real input (pointer down on the gameplay
// controller's start point, then along `points`, then up).
//
// `points` are world units (level roots sit at the origin, so they are also the root's local
// units), in drawing order, and start AFTER the start point: the stroke always begins there, so a
// solution of one point is a straight segment from the start point to it. A point closer than the
// drawer's minimum gap (0.15) to the one before is skipped by the drawer; keep them further apart.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class LevelSolution : public engine::Component {
 public:
  std::vector<engine::Vec2> points;

  // The whole stroke: `start`, then every point of `points`.
  std::vector<engine::Vec2> Stroke(engine::Vec2 start) const;

  // The solution of the level that `from` belongs to (searched from its top-most ancestor, inactive
  // objects included), or null when the level carries none.
  static LevelSolution* Of(const engine::Object& from);

  static void Reflect(engine::TypeBuilder<LevelSolution>& t);
};

}  // namespace game
