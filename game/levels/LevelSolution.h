#pragma once
// On the root of every level template: the stroke that solves the level. The hint picture shows it
// and the level checker replays it through the real input (pointer down on the gameplay
// controller's start point, then along `points`, then up).
//
// `points` are world units (level roots sit at the origin, so they are also the root's local
// units), in drawing order, and start AFTER the start point: the stroke always begins there, so a
// solution of one point is a straight segment from the start point to it. A point closer than the
// drawer's minimum gap (0.15) to the one before is skipped by the drawer; keep them further apart.
//
// The release condition: on a level whose route opens and closes with a hazard's rhythm, the
// player draws the path, holds the finger at its end and lets go when the rhythm allows. The
// replay does the same: it holds at the last point until the time since the level's start (its
// first frame, which is when every placed hazard starts its motion), taken modulo
// `releaseCycle`, lies in the window [`releaseFrom`, `releaseTo`), and releases in that frame. A
// window with `releaseFrom` > `releaseTo` wraps round the cycle's end. `releaseCycle` 0 (the
// default) releases as soon as the path is drawn. Seconds throughout.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class LevelSolution : public engine::Component {
 public:
  std::vector<engine::Vec2> points;
  float releaseCycle = 0.0f;  // seconds; 0: no hold
  float releaseFrom = 0.0f;   // seconds into the cycle
  float releaseTo = 0.0f;

  // The whole stroke: `start`, then every point of `points`.
  std::vector<engine::Vec2> Stroke(engine::Vec2 start) const;

  // Whether a finger held at the path's end lets go at `sinceLevelStart` seconds: always without a
  // cycle, else when the phase lies in the window. A faulty condition (see ReleaseFault) never
  // releases.
  bool MayRelease(float sinceLevelStart) const;
  // Why the release condition cannot be played ("" when it can): a cycle that is negative or not
  // finite, a window outside [0, cycle] or an empty one.
  std::string ReleaseFault() const;

  // Game seconds since the level's first frame (0 before it).
  float SinceLevelStart() const;

  void OnStart() override;

  // The solution of the level that `from` belongs to (searched from its top-most ancestor, inactive
  // objects included), or null when the level carries none.
  static LevelSolution* Of(const engine::Object& from);

  static void Reflect(engine::TypeBuilder<LevelSolution>& t);

 private:
  float startedAt_ = -1.0f;
};

}  // namespace game
