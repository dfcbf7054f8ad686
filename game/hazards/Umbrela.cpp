/*
 * Turns off the object's own collider at the first contact with something tagged as the character,
 * so other objects hitting it do not use up the bounce.
 */
#include "game/hazards/Umbrela.h"

#include "engine/physics/Collider2D.h"

namespace game {

void Umbrela::OnCollisionEnter(const engine::Collision2D& collision) {
  engine::Object* other = collision.other;
  if (!other || !(other->CompareTag("Player") || other->CompareTag("FourLimbs"))) return;
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
}

SKYHOOK_REGISTER_COMPONENT(Umbrela);

}  // namespace game
