/*
 * Readies the drawer and feeds the marker points to the path maker at start, then hands each frame
 * to the drawer; an unset reference skips its own part.
 */
#include "game/curves/CurveDemo.h"

namespace game {

void CurveDemo::OnStart() {
  if (auto* d = drawer.Get()) {
    d->SetUp(d->startPos);
    d->SetDrawValid(true);
  }
  if (auto* p = pathMaker.Get())
    for (const engine::Vec3& point : markerPoints) p->AddPoint(point);
}

void CurveDemo::OnUpdate() {
  if (auto* d = drawer.Get()) d->UpdateDraw();
}

void CurveDemo::Reflect(engine::TypeBuilder<CurveDemo>& t) {
  t.Field("drawer", &CurveDemo::drawer)
      .Field("pathMaker", &CurveDemo::pathMaker)
      .Field("markerPoints", &CurveDemo::markerPoints);
}

SKYHOOK_REGISTER_COMPONENT(CurveDemo);

}  // namespace game
