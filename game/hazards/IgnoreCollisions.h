#pragma once
// Collision rules of a compound prop. When first started, the active colliders of this object and
// its descendants stop colliding with one another; after a solid contact with the character's core
// ("Player"), this object's collider stops colliding with that collider for the rest of the attempt.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ContactHandler.h"

namespace game {

class IgnoreCollisions : public engine::Component, public engine::ContactHandler {
 public:
  void OnStart() override;
  void OnCollisionEnter(const engine::Collision2D& collision) override;

  static void Reflect(engine::TypeBuilder<IgnoreCollisions>&) {}
};

}  // namespace game
