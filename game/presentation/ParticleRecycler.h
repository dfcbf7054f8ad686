#pragma once
// A particle effect that removes itself once it has played: `duration` seconds after it starts
// (0 = the effect's own duration; with no effect and 0, at once). Removing destroys the object,
// or, when the object came from an object pool, returns it there; a copy taken out of the pool
// again starts its countdown afresh.
#include "engine/core/ObjectPool.h"
#include "engine/core/Reflect.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class ParticleRecycler : public engine::Component, public engine::IPoolable {
 public:
  engine::Ref<engine::ParticleEffect> e;
  float duration = 0;  // seconds

  void Play();
  void SelfRecycle();

  void OnStart() override { Schedule(); }
  void OnSpawn() override;
  static void Reflect(engine::TypeBuilder<ParticleRecycler>& t);

 private:
  void Schedule();
  float configured_ = -1;  // `duration` as set on the object, before the effect's own filled it in
};

}  // namespace game
