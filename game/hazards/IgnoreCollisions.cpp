/*
 * Removes unwanted contacts by registering ignored collider pairs with the physics engine, among
 * the prop's own parts at start and against the Player on contact.
 */
#include "game/hazards/IgnoreCollisions.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

void IgnoreCollisions::OnStart() {
  std::vector<engine::Collider2D*> all;
  // Colliders inactive at this moment are left out, so one enabled later still collides with the
  // rest.
  for (auto* c : object().GetComponentsInChildren<engine::Collider2D>())
    if (c->IsActiveAndEnabled()) all.push_back(c);
  // Starting j at i + 1 visits each pair once and never pairs a collider with itself: 4 colliders
  // give 6 pairs.
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) engine::Physics2D::IgnoreCollision(all[i], all[j], true);
}

void IgnoreCollisions::OnCollisionEnter(const engine::Collision2D& collision) {
  if (!collision.other || !collision.other->CompareTag("Player") || !collision.otherCollider) return;
  if (auto* own = GetComponent<engine::Collider2D>())
    engine::Physics2D::IgnoreCollision(own, collision.otherCollider, true);
}

SKYHOOK_REGISTER_COMPONENT(IgnoreCollisions);

}  // namespace game
