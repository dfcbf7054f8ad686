/*
 * Turns the first touch into a ray, the ray into a point on the plane, and that point into the
 * tail of a line. UpdateDraw runs this as a cycle: add a tail point, drag it, then leave it fixed
 * and have the curve rebuilt. The ray and two flags carry the cycle from call to call. ClearAll
 * resets both flags, so the next UpdateDraw begins a new line at startPos.
 */
#include "game/curves/CurveLineDrawer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Input.h"

namespace game {

using engine::Vec3;

std::optional<float> CurvePlane::Raycast(const engine::Ray& r) const {
  const float denom = normal.x * r.direction.x + normal.y * r.direction.y + normal.z * r.direction.z;
  if (std::fabs(denom) < 1e-6f) return std::nullopt;
  // Solves dot(normal, origin + t * direction) = distance for t. For the plane z = 0, an origin at
  // z = -10 and a direction of z = 1, t is (0 + 10) / 1 = 10.
  const float t =
      (distance - (normal.x * r.origin.x + normal.y * r.origin.y + normal.z * r.origin.z)) / denom;
  if (t < 0) return std::nullopt;
  return t;
}

void CurveLineDrawer::OnStart() {
  plane = CurvePlane{{0, 0, 1}, 0.0f};
  if (!drawCamera) drawCamera.Reset(engine::Camera::main());
}

void CurveLineDrawer::UpdateDraw() {
  CurvedLineRenderer* line = curveLineRenderer.Get();
  if (!IsDrawing) {
    IsDrawing = true;
    if (line) {
      line->ClearAllPoints();
      line->AddPoint(startPos);
    }
  }
  if (engine::Input::TouchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    // In any other phase the call ends here, so neither marker nor line moves.
    if (touch.phase != engine::TouchPhase::Moved) return;
    engine::Camera* cam = drawCamera.Get();
    if (!cam) return;
    ray = cam->ScreenPointToRay(touch.position);
  }
  if (!ray) return;
  const std::optional<float> at = plane.Raycast(*ray);
  if (!at) return;
  enter = *at;
  hitPoint = ray->GetPoint(enter) + DrawPointOffset;
  if (auto* marker = pathMaker.Get()) marker->transform.SetPosition(hitPoint.XY());
  if (!isAbleToDraw || !line) return;
  // The flag is true while the line has a loose tail; one is added only after the previous tail
  // was fixed.
  if (!isNewPoint) {
    isNewPoint = true;
    line->AddPoint(hitPoint);
  }
  line->UpdateTailPoint(hitPoint);
  const float now = engine::Time::time();
  // Both this test and the gap test must pass before the tail is fixed; until then it keeps
  // following the hit point.
  if (now - lastUpdateTime < smoothFactor) return;
  const Vec3 d = hitPoint - lastSavedPoint;
  if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < minimumGap) return;
  // Clearing the flag is what fixes the point: the next call that reaches the line appends a new
  // tail and leaves this one alone.
  isNewPoint = false;
  lastUpdateTime = now;
  lastSavedPoint = hitPoint;
  line->UpdatePoints();
}

void CurveLineDrawer::ClearAll() {
  if (auto* line = curveLineRenderer.Get()) line->ClearAllPoints();
  IsDrawing = false;
  isNewPoint = false;
}

void CurveLineDrawer::Reflect(engine::TypeBuilder<CurveLineDrawer>& t) {
  t.Field("curveLineRenderer", &CurveLineDrawer::curveLineRenderer)
      .Field("drawCamera", &CurveLineDrawer::drawCamera)
      .Field("smoothFactor", &CurveLineDrawer::smoothFactor)
      .Field("minimumGap", &CurveLineDrawer::minimumGap)
      .Field("isAbleToDraw", &CurveLineDrawer::isAbleToDraw)
      .Field("startPos", &CurveLineDrawer::startPos)
      .Field("pathMaker", &CurveLineDrawer::pathMaker);
  t.Op("ClearAll", &CurveLineDrawer::ClearAll).Op("SetDrawValid", &CurveLineDrawer::SetDrawValid);
}

SKYHOOK_REGISTER_COMPONENT(CurveLineDrawer);

}  // namespace game
