/*
 * Steers an object towards a target by reading both poses, building a goal from the followed axes,
 * and writing back a blend of the current pose and that goal. One mode, All, skips the blend and
 * places the object exactly on target plus Offset, whatever Stickiness is. Without a target the
 * object stays where it is.
 */
#include "game/presentation/TransformFollow.h"

#include <algorithm>

namespace game {

namespace {
engine::Vec3 Pose(const engine::Object& o) {
  const engine::Vec2 p = o.transform.Position();
  return {p.x, p.y, o.transform.LocalZ()};
}
}  // namespace

void TransformFollow::Follow() {
  engine::Object* target = Target.Get();
  if (!target) return;
  const engine::Vec3 own = Pose(object());
  const engine::Vec3 t = Pose(*target);
  if (FollowAxis == Vector3Axis::All) {
    const engine::Vec3 p = t + Offset;
    transform().SetPosition({p.x, p.y});
    transform().SetLocalZ(p.z);
    return;
  }
  engine::Vec3 goal = own;
  switch (FollowAxis) {
    case Vector3Axis::X:
      goal = {t.x, own.y, own.z};
      break;
    case Vector3Axis::Y:
      goal = {own.x, t.y, own.z};
      break;
    case Vector3Axis::Z:
      // Clears the stored field, not a copy, so the old x and y offsets do not come back when
      // FollowAxis changes later.
      Offset.x = Offset.y = 0;
      goal = {own.x, own.y, t.z};
      break;
    case Vector3Axis::XY:
      goal = {t.x, t.y, own.z};
      break;
    case Vector3Axis::XZ:
      Offset.y = 0;
      goal = {t.x, own.y, t.z};
      break;
    case Vector3Axis::YZ:
      goal = {own.x, t.y, t.z};
      break;
    // Handled by the early return above; listed so that the switch names each enumerator.
    case Vector3Axis::All:
      break;
  }
  const float s = std::clamp(Stickiness, 0.0f, 1.0f);
  // With own.x 0, target x 10, Offset.x 2 and s 0.5, this step lands on 6 and the next on 9.
  const engine::Vec3 p = own + (goal + Offset - own) * s;
  transform().SetPosition({p.x, p.y});
  transform().SetLocalZ(p.z);
}

void TransformFollow::Reflect(engine::TypeBuilder<TransformFollow>& t) {
  t.Field("FollowAxis", &TransformFollow::FollowAxis)
      .Field("Target", &TransformFollow::Target)
      .Field("Stickiness", &TransformFollow::Stickiness)
      .Field("Offset", &TransformFollow::Offset);
}

static const bool kRegistered = [] {
  engine::RegisterEnum<Vector3Axis>({{"All", Vector3Axis::All},
                                     {"X", Vector3Axis::X},
                                     {"Y", Vector3Axis::Y},
                                     {"Z", Vector3Axis::Z},
                                     {"XY", Vector3Axis::XY},
                                     {"XZ", Vector3Axis::XZ},
                                     {"YZ", Vector3Axis::YZ}});
  engine::RegisterType<TransformFollow>("TransformFollow");
  return true;
}();

}  // namespace game
