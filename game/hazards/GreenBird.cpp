/*
 * Works out the facing from the change in world x between updates and applies it through
 * SetMirrored. lastPosition is not updated while the anchor is idle, so the first moving frame
 * compares against the position from before the pause.
 */
#include "game/hazards/GreenBird.h"

#include "game/gameplay/MoveOnLine.h"
#include "game/hazards/HazardMotion.h"

namespace game {

void GreenBird::OnStart() {
  lastPosition = engine::Vec3(transform().Position(), transform().LocalZ());
}

void GreenBird::OnUpdate() {
  MoveOnLine* anchor = MoveOnLine::instance.Get();
  if (!anchor || !(anchor->isMoving || anchor->isFlyingToSky)) return;
  const engine::Vec2 now = transform().Position();
  // Equal x matches neither branch, so purely vertical flight keeps the last facing as well.
  if (now.x > lastPosition.x)
    SetMirrored(object(), false);
  else if (now.x < lastPosition.x)
    SetMirrored(object(), true);
  lastPosition = engine::Vec3(now, transform().LocalZ());
}

void GreenBird::Reflect(engine::TypeBuilder<GreenBird>& t) {
  t.Field("lastPosition", &GreenBird::lastPosition);
}

SKYHOOK_REGISTER_COMPONENT(GreenBird);

}  // namespace game
