#pragma once
// A bomb that goes off when the character's core ("Player") touches it (a solid collision; limbs
// and everything else do nothing): the ExplosionForce on this object detonates, the bomb's sprite
// renderer (if any) and its `art` (if set) disappear, `explosionEffect` plays, its collider goes
// off at once, the Explosion cue sounds, and 1 s later the bomb's object is deactivated.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ContactHandler.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class Bomb : public engine::Component, public engine::ContactHandler {
 public:
  static constexpr float kDisableDelay = 1.0f;

  engine::Ref<engine::ParticleEffect> explosionEffect;
  engine::Ref<engine::Object> art;  // drawn bomb (shapes) hidden with the sprite

  void OnCollisionEnter(const engine::Collision2D& collision) override;
  void DisableObject();

  static void Reflect(engine::TypeBuilder<Bomb>& t);
};

}  // namespace game
