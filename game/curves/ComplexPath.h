#pragma once
// Raw points coupled with the smooth path through them and its sampled polyline.
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/curves/BezierPath.h"

namespace game {

struct ComplexPath {
  std::optional<BezierPath> Bezier;  // none: no smooth path (empty or too few points)
  std::optional<VertexPath> Vertex;  // sampled from Bezier, none with it
  std::vector<engine::Vec3> OriginalPoints;
  engine::Ref<engine::Object> VertexTransform;  // the frame the path was made for
  std::optional<std::vector<engine::Vec3>> tempArray;

  // Puts `point` in front of the raw points and rebuilds both paths through them.
  void AddPointToVertex(engine::Vec3 point);
  // The raw points lying further along the path than `atPos`, with their own smooth path when
  // there are more than two. With no point past `atPos` (or no path to measure on) the result is
  // an explicit empty path: no Bezier, no vertex path, no raw points, frame `transform`.
  ComplexPath GetRemainingPath(engine::Object* transform, engine::Vec3 atPos) const;
};

}  // namespace game
