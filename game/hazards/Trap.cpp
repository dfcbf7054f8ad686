/*
 * Turns fans at a constant angular speed, in the frame update or the physics update depending on
 * whether the object has a moving body.
 */
#include "game/hazards/Trap.h"

#include "engine/core/Time.h"
#include "game/hazards/HazardMotion.h"

namespace game {

void Trap::Turn(float dt) {
  if (trapType == TrapType::Fan) TurnBy(object(), speed * dt);
}

void Trap::OnUpdate() {
  if (!MovingBody(*this)) Turn(engine::Time::deltaTime());
}

void Trap::OnFixedUpdate() {
  if (MovingBody(*this)) Turn(engine::Time::fixedDeltaTime());
}

void Trap::Reflect(engine::TypeBuilder<Trap>& t) {
  t.Field("trapType", &Trap::trapType).Field("speed", &Trap::speed);
}

namespace {
// Registers the enum's names during static initialisation; the comma operator drops the call's
// result and leaves true for the constant.
const bool trapTypeNames =
    (engine::RegisterEnum<TrapType>({{"None", TrapType::None}, {"Fan", TrapType::Fan}}), true);
}

SKYHOOK_REGISTER_COMPONENT(Trap);

}  // namespace game
