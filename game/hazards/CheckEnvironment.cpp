/*
 * Answers path queries with a physics box sweep, published through a shared instance. CheckPath
 * uses only its arguments and the physics world, so queries do not affect one another.
 */
#include "game/hazards/CheckEnvironment.h"

#include <cmath>

#include "engine/base/Trig.h"
#include "engine/physics/Physics2D.h"

namespace game {

void CheckEnvironment::OnCreate() {
  instance.Reset(this);
}

void CheckEnvironment::OnDestroy() {
  // If a later component has taken over instance, destroying this one must leave that registration
  // in place.
  if (instance.Get() == this) instance.Reset();
}

bool CheckEnvironment::CheckPath(engine::Vec3 position, engine::Vec3 target) const {
  const engine::Vec2 from = position.XY();
  const engine::Vec2 d = target.XY() - from;
  const float distance = d.Length();
  // Coinciding points have no direction, so the box stays unrotated; an offset of (3, 3) turns it
  // by 45 degrees.
  const float angle = distance > 0.0f ? engine::Atan2(d.y, d.x) * 180.0f / 3.14159265358979f : 0.0f;
  const engine::Vec2 size{2 * kHalfSize, 2 * kHalfSize};
  for (const auto& hit : engine::Physics2D::BoxCastAll(from, size, angle, d, distance))
    if (hit.object && hit.object->CompareTag("Environment")) return false;
  return true;
}

SKYHOOK_REGISTER_COMPONENT(CheckEnvironment);

}  // namespace game
