/*
 * Runs a countdown that ends in SelfRecycle; the first start and later spawns share Schedule, and
 * configured_ tells them apart.
 */
#include "game/presentation/ParticleRecycler.h"

namespace game {

void ParticleRecycler::Schedule() {
  // Negative means not scheduled yet, so the set duration is saved just once. Restoring it next
  // lets a copy set to 0 read the effect's duration afresh.
  if (configured_ < 0) configured_ = duration;
  duration = configured_;
  if (duration == 0) duration = e ? e->duration : 0;
  if (duration <= 0) {
    SelfRecycle();
    return;
  }
  CancelInvoke("SelfRecycle");
  Invoke("SelfRecycle", duration);
}

void ParticleRecycler::OnSpawn() {
  // Only copies that already started count down again; a first spawn starts through OnStart.
  if (configured_ < 0) return;
  if (e) e->Play();
  Schedule();
}

void ParticleRecycler::Play() {
  if (e) e->Play();
}

void ParticleRecycler::SelfRecycle() {
  // A call ahead of time must not leave the timer to fire on a reused copy.
  CancelInvoke("SelfRecycle");
  engine::ObjectPool::RecycleOrDestroy(GetObject());
}

void ParticleRecycler::Reflect(engine::TypeBuilder<ParticleRecycler>& t) {
  t.Field("e", &ParticleRecycler::e).Field("duration", &ParticleRecycler::duration);
  t.Op("Play", &ParticleRecycler::Play).Op("SelfRecycle", &ParticleRecycler::SelfRecycle);
}
SKYHOOK_REGISTER_COMPONENT(ParticleRecycler);

}  // namespace game
