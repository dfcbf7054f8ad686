#pragma once
// Lays out a smoothed path from marker points: `Body` first, then the markers added with AddPoint
// (children named "Point 1", "Point 2", ...). With three or more entries the line shows the sampled
// Bezier path through their world positions; with two, the straight segment between them.
// The authoring tidy-up (dropping destroyed markers, re-centring) runs through Tidy(); there is no
// editor, so nothing calls it during play unless a scene binds it.
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/LineRenderer.h"

namespace game {

class PathMakerController : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> pathLine;  // optional
  std::vector<engine::Ref<engine::Object>> ListTransforms;
  std::optional<std::vector<engine::Vec3>> WayPoints;
  engine::Ref<engine::Object> Body;

  // Appends a marker at `point` (mirrored through the origin when this object is turned 180).
  void AddPoint(engine::Vec3 point);
  void UpdatePoints();
  // Puts every way point on the drawing plane's z.
  void Refresh();
  // Moves this object to (0, 0), forgets destroyed markers and, with a line, recomputes it.
  void Tidy();

  static void Reflect(engine::TypeBuilder<PathMakerController>& t);
};

}  // namespace game
