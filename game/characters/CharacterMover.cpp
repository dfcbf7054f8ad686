#include "game/characters/CharacterMover.h"

#include <optional>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void KinematicMover2D::Move(engine::Vec2 displacement) {
  engine::Transform& t = transform();
  engine::Vec2 target = t.Position() + displacement;
  // The highest ground under the moved centre that is not part of this character.
  const engine::Object* root = GetObject();
  std::optional<float> ground;
  const engine::Vec2 from = target + engine::Vec2{0, footOffset};
  const engine::Vec2 to = target - engine::Vec2{0, footOffset + probeDepth};
  for (const engine::RaycastHit2D& hit : engine::Physics2D::Linecast(from, to, groundMask)) {
    if (!hit.collider || hit.collider->isTrigger) continue;
    bool own = false;
    for (const engine::Object* o = hit.collider->GetObject(); o; o = o->Parent())
      if (o == root) own = true;
    if (own) continue;
    if (!ground || hit.point.y > *ground) ground = hit.point.y;
  }
  grounded_ = false;
  if (ground && target.y - footOffset <= *ground + groundTolerance && displacement.y <= 0) {
    target.y = *ground + footOffset;
    grounded_ = true;
  }
  // Moving the object teleports the bodies under it, so an unchanged position is not written.
  if (target != t.Position()) t.SetPosition(target);
}

void KinematicMover2D::Reflect(engine::TypeBuilder<KinematicMover2D>& t) {
  t.Field("footOffset", &KinematicMover2D::footOffset)
      .Field("probeDepth", &KinematicMover2D::probeDepth)
      .Field("groundMask", &KinematicMover2D::groundMask)
      .Field("groundTolerance", &KinematicMover2D::groundTolerance);
}

SKYHOOK_REGISTER_COMPONENT(KinematicMover2D);

}  // namespace game
