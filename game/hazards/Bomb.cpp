/*
 * Sets off a bomb within one collision callback and retires its object through a delayed call. The
 * object stays active in between, which leaves time for the effect and for the ExplosionForce
 * routine, which waits for a physics step before pushing.
 */
#include "game/hazards/Bomb.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/audio/SoundManager.h"
#include "game/hazards/ExplosionForce.h"

namespace game {

void Bomb::OnCollisionEnter(const engine::Collision2D& collision) {
  if (!collision.other || !collision.other->CompareTag("Player")) return;
  if (auto* explosion = GetComponent<ExplosionForce>()) explosion->doExplosion();
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
  if (engine::Object* a = art.Get()) a->SetActive(false);
  // The call is made by name, so the string must match the Op registered in Reflect.
  Invoke("DisableObject", kDisableDelay);
  if (engine::ParticleEffect* e = explosionEffect.Get()) e->Play();
  // Turning the collider off keeps further contacts from setting the bomb off again during the
  // delay.
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  if (SoundManager* s = SoundManager::instance.Get()) s->Explosion();
}

void Bomb::DisableObject() {
  object().SetActive(false);
}

void Bomb::Reflect(engine::TypeBuilder<Bomb>& t) {
  t.Field("explosionEffect", &Bomb::explosionEffect).Field("art", &Bomb::art);
  t.Op("DisableObject", &Bomb::DisableObject);
}

SKYHOOK_REGISTER_COMPONENT(Bomb);

}  // namespace game
