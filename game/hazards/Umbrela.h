#pragma once
// An umbrella (or awning) the character bounces off once: the first solid contact with the
// character ("Player" or "FourLimbs") is a normal collision, then this object's collider is
// switched off and the character passes through for the rest of the attempt.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ContactHandler.h"

namespace game {

class Umbrela : public engine::Component, public engine::ContactHandler {
 public:
  void OnCollisionEnter(const engine::Collision2D& collision) override;

  static void Reflect(engine::TypeBuilder<Umbrela>&) {}
};

}  // namespace game
