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
  if (lineRenderer && lineRenderer->GetObject() != GetObject()) lineRenderer->object().SetActive(true);
}

void Tutorial::OnDisable() {
  if (lineRenderer && lineRenderer->GetObject() != GetObject()) lineRenderer->object().SetActive(false);
}

engine::Routine Tutorial::Move() {
  if (!lineRenderer || lineRenderer->positionCount() == 0) co_return;
  float d = Vec2::Distance(transform().LocalPosition(), Waypoint(currentWaypoint));
  while (d > minDistance) {
    const Vec2 target = Waypoint(currentWaypoint);
    const Vec2 at = transform().LocalPosition();
    d = Vec2::Distance(at, target);
    if (!isStop) {
      const float step = speed * engine::Time::deltaTime();
      transform().SetLocalPosition(d <= step ? target : at + (target - at) * (step / d));
    }
    if (d <= minDistance) GetNewWaypoint();
    co_await engine::Wait(0);
  }
}

void Tutorial::GetNewWaypoint() {
  ++currentWaypoint;
  engine::LineRenderer* lr = lineRenderer.Get();
  if (!lr) return;
  if (currentWaypoint > lr->positionCount() - 1) {
    const engine::Vec3 first = lr->GetPosition(0);
    transform().SetPosition({first.x + kWrapOffsetX, first.y});
    currentWaypoint = 0;
  }
  StartRoutine(Move());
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
