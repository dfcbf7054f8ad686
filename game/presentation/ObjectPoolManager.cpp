/*
 * Walks the configured list once at creation, asking the engine for a pool per entry and then
 * taking that entry's copies out under its parent.
 */
#include "game/presentation/ObjectPoolManager.h"

#include "engine/core/ObjectPool.h"

namespace game {

void PoolAndInstantiate::Reflect(engine::StructBuilder<PoolAndInstantiate>& s) {
  s.Field("Size", &PoolAndInstantiate::Size)
      .Field("Template", &PoolAndInstantiate::Template)
      .Field("Parent", &PoolAndInstantiate::Parent);
}

void ObjectPoolManager::OnCreate() {
  Instance.Reset(this);
  engine::ObjectPool* pools = engine::ObjectPool::Get();
  for (const PoolAndInstantiate& entry : lstPool) {
    // When CreatePool returns false the entry is skipped, so nothing is taken out for it; without
    // a pool object the copies are still requested.
    if (pools && !pools->CreatePool(entry.Template, entry.Size)) continue;
    for (int i = 0; i < entry.Size; ++i)
      engine::ObjectPool::SpawnOrInstantiate(entry.Template, entry.Parent.Get());
  }
}

void ObjectPoolManager::Reflect(engine::TypeBuilder<ObjectPoolManager>& t) {
  t.Field("lstPool", &ObjectPoolManager::lstPool);
}
SKYHOOK_REGISTER_COMPONENT(ObjectPoolManager);

}  // namespace game
