#pragma once
// Collects raw points and shows them on a line renderer as a smoothed curve whose texture
// scrolls. One or two raw points are interpolated every `lineSegmentSize`; three or more become a
// sampled Bezier path (kept in `ComplexPath`). Every shown point gets the drawing plane's z
// (CurveLineDrawer::DrawPointOffset.z).
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "game/curves/ComplexPath.h"

namespace game {

class CurvedLineRenderer : public engine::Component {
 public:
  float lineSegmentSize = 0.15f;
  std::vector<engine::Vec3> lineAlignedPoints;
  engine::Ref<engine::LineRenderer> lineRenderer;  // default: the one on this object
  engine::Vec2 texOffsetMoveSpeed{0.15f, 0};       // per frame
  engine::Vec2 texOffset{0, 0};
  game::ComplexPath ComplexPath;

  // Takes the line renderer of this object when none is set; the texture repeats once per start
  // width of the line (a start width of 0 keeps the scale 1).
  void OnCreate() override;
  // Scrolls the texture by texOffsetMoveSpeed.
  void OnUpdate() override;

  void AddPoint(engine::Vec3 position);
  void UpdateTailPoint(engine::Vec3 position);
  void UpdatePoints();
  void ClearAllPoints();
  void SetLineAlpha(float a);

  static void Reflect(engine::TypeBuilder<CurvedLineRenderer>& t);
};

}  // namespace game
