/*
 * Moves an object along the points of a line with one long-running routine. OnStart launches Move,
 * which reads points through Waypoint, steps the local position once a frame and calls
 * AdvanceWaypoint on arrival. currentWaypoint is the shared cursor, so a newly started Move picks
 * up from wherever it stands.
 */
#include "game/gameplay/Tutorial.h"

#include "engine/core/Time.h"

namespace game {

using engine::Vec2;

Vec2 Tutorial::Waypoint(int i) const {
  engine::LineRenderer* lr = lineRenderer.Get();
  return lr ? lr->GetPosition(i).XY() : Vec2{};
}

void Tutorial::OnStart() {
  StartRoutine(Move());
}

void Tutorial::OnEnable() {
  // A line on this very object is left alone: toggling it would switch the hand itself from inside
  // its own enable or disable callback.
  if (lineRenderer && lineRenderer->GetObject() != GetObject()) lineRenderer->object().SetActive(true);
}

void Tutorial::OnDisable() {
  if (lineRenderer && lineRenderer->GetObject() != GetObject()) lineRenderer->object().SetActive(false);
}

// One routine walks the whole guide: reaching a point goes straight on to the next one in the same
// frame (as a fresh Move would), so the hand costs no new routine per point.
engine::Routine Tutorial::Move() {
  for (;;) {
    if (!lineRenderer || lineRenderer->positionCount() == 0) co_return;
    float d = Vec2::Distance(transform().LocalPosition(), Waypoint(currentWaypoint));
    bool advanced = false;
    while (d > minDistance) {
      const Vec2 target = Waypoint(currentWaypoint);
      const Vec2 at = transform().LocalPosition();
      d = Vec2::Distance(at, target);
      if (!isStop) {
        const float step = speed * engine::Time::deltaTime();
        // Landing exactly on the target when it is within one step prevents overshoot and a
        // division by a zero d. At speed 4 and a 0.02 s frame the step is 0.08, so from 0.5 away
        // the hand covers 0.16 of the gap.
        transform().SetLocalPosition(d <= step ? target : at + (target - at) * (step / d));
      }
      // d was measured before this frame's step, so an arrival is noticed one frame after the move
      // that achieved it.
      if (d <= minDistance) {
        advanced = AdvanceWaypoint();
        break;
      }
      co_await engine::Wait(0);
    }
    if (!advanced) co_return;
  }
}

bool Tutorial::AdvanceWaypoint() {
  ++currentWaypoint;
  engine::LineRenderer* lr = lineRenderer.Get();
  if (!lr) return false;
  // With 3 points the valid indices are 0 to 2, so reaching 3 wraps to 0.
  if (currentWaypoint > lr->positionCount() - 1) {
    const engine::Vec3 first = lr->GetPosition(0);
    transform().SetPosition({first.x + kWrapOffsetX, first.y});
    currentWaypoint = 0;
  }
  return true;
}

void Tutorial::GetNewWaypoint() {
  if (AdvanceWaypoint()) StartRoutine(Move());
}

void Tutorial::Reflect(engine::TypeBuilder<Tutorial>& t) {
  t.Field("speed", &Tutorial::speed)
      .Field("minDistance", &Tutorial::minDistance)
      .Field("lineRenderer", &Tutorial::lineRenderer)
      .Field("currentWaypoint", &Tutorial::currentWaypoint)
      .Field("isStop", &Tutorial::isStop);
}

SKYHOOK_REGISTER_COMPONENT(Tutorial);

}  // namespace game
