/*
 * Keeps a list of marker objects and derives way points from their positions. AddPoint and Tidy
 * change the list and recompute only when pathLine is set; without a line, WayPoints stays as it
 * was until UpdatePoints is called directly. Refresh edits the stored way points but does not send
 * them to the line.
 */
#include "game/curves/PathMakerController.h"

#include <cmath>
#include <string>

#include "game/curves/CurveLineDrawer.h"
#include "game/curves/CurveLineSmoother.h"
#include "game/persistence/Constants.h"

namespace game {

using engine::Vec3;

void PathMakerController::AddPoint(Vec3 point) {
  // Body takes entry 0 before the first marker, so the list size used for the name below starts at
  // 1.
  if (ListTransforms.empty()) ListTransforms.emplace_back(Body.Get());
  engine::Object* marker =
      engine::Object::Create("Point " + std::to_string(ListTransforms.size()), GetObject());
  // The outer subtraction works on the absolute angle, so 180 and -180 both count as turned.
  const bool turned = std::fabs(std::fabs(transform().Rotation()) - 180.0f) < Constants::EPSILON;
  marker->transform.SetPosition(turned ? engine::Vec2{-point.x, -point.y} : point.XY());
  marker->transform.SetLocalZ(point.z);
  ListTransforms.emplace_back(marker);
  if (pathLine) UpdatePoints();
}

void PathMakerController::UpdatePoints() {
  auto worldOf = [](engine::Object* o) { return Vec3{o->transform.Position(), o->transform.LocalZ()}; };
  std::vector<engine::Object*> live;
  for (auto& r : ListTransforms)
    if (r) live.push_back(r.Get());
  // The case is chosen by the number of entries, not of live objects: three entries with one gone
  // still give a sampled path through the other two. With two entries and one gone, existing way
  // points are kept.
  if (ListTransforms.size() > 2) {
    if (auto vertex = CurveLineSmoother::GetBezierCurvePoints(live, Body.Get())) WayPoints = vertex->Points();
  } else if (ListTransforms.size() == 2 && live.size() == 2) {
    WayPoints = std::vector<Vec3>{worldOf(live[0]), worldOf(live[1])};
  } else if (!WayPoints && Body) {
    WayPoints = std::vector<Vec3>{worldOf(Body.Get())};
  }
  if (auto* line = pathLine.Get()) line->SetPositions(WayPoints ? *WayPoints : std::vector<Vec3>{});
}

void PathMakerController::Refresh() {
  if (!WayPoints) return;
  const float z = CurveLineDrawer::DrawPointOffset.z;
  for (Vec3& p : *WayPoints)
    if (std::fabs(p.z - z) > Constants::EPSILON) p.z = z;
}

void PathMakerController::Tidy() {
  transform().SetLocalPosition({0, 0});
  // Objects awaiting destruction can still be reached through their reference, so they are dropped
  // explicitly before the path is recomputed.
  std::erase_if(ListTransforms,
                [](const engine::Ref<engine::Object>& r) { return !r || r->IsPendingDestroy(); });
  if (pathLine) UpdatePoints();
}

void PathMakerController::Reflect(engine::TypeBuilder<PathMakerController>& t) {
  t.Field("pathLine", &PathMakerController::pathLine)
      .Field("ListTransforms", &PathMakerController::ListTransforms)
      .Field("Body", &PathMakerController::Body);
  t.Op("UpdatePoints", &PathMakerController::UpdatePoints)
      .Op("Refresh", &PathMakerController::Refresh)
      .Op("Tidy", &PathMakerController::Tidy);
}

SKYHOOK_REGISTER_COMPONENT(PathMakerController);

}  // namespace game
