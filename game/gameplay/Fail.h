#pragma once
// On every deadly object (sea, spikes, blades, projectiles). A collider tagged "Player" (the
// character's core) touching it loses the attempt: impact effect at the touching part, cue
// FallInTheSea when this object is tagged "Sea", cue Wrong unless it is tagged "Bullet". A limb
// ("FourLimbs") loses only when this object is named "bullet" (no effect, no cue). Trigger enter,
// trigger stay and the start of a solid collision all count; nothing counts once the attempt ended.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"

namespace game {

class Fail : public engine::Component, public engine::ContactHandler {
 public:
  void OnTriggerEnter(engine::Collider2D& other) override { Touch(other); }
  void OnTriggerStay(engine::Collider2D& other) override { Touch(other); }
  void OnCollisionEnter(const engine::Collision2D& c) override {
    if (c.otherCollider) Touch(*c.otherCollider);
  }
  void Touch(engine::Collider2D& other);

  static void Reflect(engine::TypeBuilder<Fail>&) {}
};

}  // namespace game
