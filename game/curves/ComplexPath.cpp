/*
 * Keeps raw points together with the paths built from them. AddPointToVertex rebuilds this object
 * in place, while GetRemainingPath measures the raw points against Vertex and returns a separate
 * object. Both sample with CurveLineSmoother's limits.
 */
#include "game/curves/ComplexPath.h"

#include "game/curves/CurveLineSmoother.h"

namespace game {

void ComplexPath::AddPointToVertex(engine::Vec3 point) {
  std::vector<engine::Vec3> points;
  points.reserve(OriginalPoints.size() + 1);
  points.push_back(point);
  points.insert(points.end(), OriginalPoints.begin(), OriginalPoints.end());
  Bezier.emplace(points);
  Vertex.emplace(*Bezier, CurveLineSmoother::MaxAngleError, CurveLineSmoother::MinVertexDistance);
  OriginalPoints = std::move(points);
}

ComplexPath ComplexPath::GetRemainingPath(engine::Object* transform, engine::Vec3 atPos) const {
  ComplexPath out;
  out.VertexTransform.Reset(transform);
  if (!Vertex) return out;
  const float closest = Vertex->GetClosestTimeOnPath(atPos);
  // Starting at the size means "none found", which makes the copied range below empty.
  size_t first = OriginalPoints.size();
  for (size_t i = 0; i < OriginalPoints.size(); ++i)
    if (Vertex->GetClosestTimeOnPath(OriginalPoints[i]) > closest) {
      // Points after the first one past `atPos` are taken unmeasured. With times 0, 0.4 and 1 and
      // `atPos` at 0.5, just the last point remains, too few for a path.
      first = i;
      break;
    }
  out.OriginalPoints.assign(OriginalPoints.begin() + static_cast<std::ptrdiff_t>(first),
                            OriginalPoints.end());
  if (out.OriginalPoints.size() > 2) {
    out.Bezier.emplace(out.OriginalPoints);
    out.Vertex.emplace(*out.Bezier, CurveLineSmoother::MaxAngleError, CurveLineSmoother::MinVertexDistance);
  }
  return out;
}

}  // namespace game
