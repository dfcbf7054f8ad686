/*
 * Reuses copies of templates instead of building and destroying them each time. A pool belongs to
 * one template path and tracks its copies in two handle lists, parked and out. Spawn takes a
 * parked copy or builds one and moves it under the wanted parent; Recycle brings it back under an
 * inactive holder object, which keeps it switched off. Copies can also be destroyed from outside,
 * so the lists are pruned before use.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace engine {

namespace {
// Tells an object's own components before its children, down the whole subtree, inactive children
// included.
void Notify(Object* o, bool spawn) {
  for (auto& c : o->Components())
    if (auto* p = dynamic_cast<IPoolable*>(c.get())) spawn ? p->OnSpawn() : p->OnDespawn();
  for (Object* child : o->Children()) Notify(child, spawn);
}
}  // namespace

ObjectPool* ObjectPool::Get() {
  return Engine::Exists() ? Engine::Get().GetModule<ObjectPool>() : nullptr;
}

void ObjectPool::Prune(std::vector<Ref<Object>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const Ref<Object>& r) { return !r || r->IsPendingDestroy(); }),
             list.end());
}

ObjectPool::Pool* ObjectPool::Find(std::string_view path) {
  for (Pool& p : pools_)
    if (p.path == path) return &p;
  return nullptr;
}
const ObjectPool::Pool* ObjectPool::Find(std::string_view path) const {
  for (const Pool& p : pools_)
    if (p.path == path) return &p;
  return nullptr;
}

ObjectPool::Pool& ObjectPool::Ensure(std::string_view path) {
  if (Pool* p = Find(path)) {
    // Pruning here lets Spawn take the last parked handle without a check, and keeps destroyed
    // copies from counting against the limit.
    Prune(p->parked);
    Prune(p->out);
    return *p;
  }
  pools_.push_back(Pool{});
  pools_.back().path = std::string(path);
  return pools_.back();
}

Object* ObjectPool::Holder(Pool& pool) {
  if (!pool.holder || pool.holder->IsPendingDestroy()) {
    Object* h = Object::Create("Pool " + pool.path);
    // Parked copies keep their own active flag; being under an inactive parent is what makes them
    // inactive. A holder that was destroyed is replaced on the next call.
    h->SetActive(false);
    pool.holder = h;
  }
  return pool.holder.Get();
}

Object* ObjectPool::Build(Pool& pool) {
  auto t = Assets::LoadTemplate(pool.path);
  if (!t) return nullptr;
  // Built directly under the inactive holder, so the copy is not active in the hierarchy until
  // Spawn moves it out.
  Object* copy = Assets::Instantiate(t, Holder(pool));
  if (copy) ++pool.created;
  return copy;
}

bool ObjectPool::CreatePool(std::string_view templatePath, int size, int limit) {
  Pool& pool = Ensure(templatePath);
  // Zero or a negative limit means no limit.
  pool.limit = std::max(0, limit);
  // Copies in use count towards the size: with 3 out, 1 parked and a size of 6, two more are
  // built. On failure, those already built stay parked.
  while (static_cast<int>(pool.parked.size() + pool.out.size()) < size) {
    Object* copy = Build(pool);
    if (!copy) {
      LogError("object pool: cannot build copies of '" + pool.path + "'");
      return false;
    }
    pool.parked.push_back(copy);
  }
  return true;
}

Object* ObjectPool::Spawn(std::string_view templatePath, Object* parent, Vec2 localPosition,
                          float localRotation) {
  Pool& pool = Ensure(templatePath);
  Object* copy = nullptr;
  if (!pool.parked.empty()) {
    // Takes the copy parked last.
    copy = pool.parked.back().Get();
    pool.parked.pop_back();
  } else if (pool.limit > 0 && static_cast<int>(pool.out.size()) >= pool.limit) {
    if (!pool.limitReported)
      LogError("object pool '" + pool.path + "': all " + std::to_string(pool.limit) +
               " copies are in use; nothing spawned");
    // Reports the full pool once and then returns null quietly on later calls.
    pool.limitReported = true;
    return nullptr;
  } else {
    copy = Build(pool);
    if (!copy) {
      LogError("object pool: cannot build a copy of '" + pool.path + "'");
      return nullptr;
    }
  }
  pool.out.push_back(copy);
  // The pose is set before SetParent, because leaving the inactive holder can activate the copy,
  // and its hooks should find it in place. Passing false keeps these local values under the new
  // parent.
  copy->transform.SetLocalPosition(localPosition);
  copy->transform.SetLocalRotation(localRotation);
  copy->SetParent(parent, false);
  if (!copy->ActiveSelf()) copy->SetActive(true);
  Notify(copy, true);
  return copy;
}

void ObjectPool::Recycle(Object* copy) {
  if (!copy || copy->IsPendingDestroy()) return;
  for (Pool& pool : pools_) {
    auto it = std::find_if(pool.out.begin(), pool.out.end(),
                           [copy](const Ref<Object>& r) { return r.Get() == copy; });
    if (it == pool.out.end()) {
      if (std::any_of(pool.parked.begin(), pool.parked.end(),
                      [copy](const Ref<Object>& r) { return r.Get() == copy; }))
        return;  // already parked
      continue;
    }
    pool.out.erase(it);
    // OnDespawn comes before the move under the holder, so the copy is told while it still has its
    // place in the scene; the move then deactivates it.
    Notify(copy, false);
    copy->SetParent(Holder(pool), false);
    pool.parked.push_back(copy);
    return;
  }
  // A copy that no pool knows is destroyed instead.
  Object::Destroy(copy);
}

bool ObjectPool::IsPooled(const Object* copy) const {
  for (const Pool& pool : pools_) {
    for (auto& r : pool.out)
      if (r.Get() == copy) return true;
    for (auto& r : pool.parked)
      if (r.Get() == copy) return true;
  }
  return false;
}

ObjectPool::Stats ObjectPool::GetStats(std::string_view templatePath) const {
  Stats s;
  const Pool* p = Find(templatePath);
  if (!p) return s;
  // Being const, this cannot prune, so it leaves out dead handles while counting. The created
  // figure counts builds and does not drop when copies are destroyed.
  auto alive = [](const std::vector<Ref<Object>>& v) {
    return static_cast<int>(
        std::count_if(v.begin(), v.end(), [](const Ref<Object>& r) { return r && !r->IsPendingDestroy(); }));
  };
  s.parked = alive(p->parked);
  s.spawned = alive(p->out);
  s.created = p->created;
  return s;
}

void ObjectPool::Clear() {
  // Destroying a holder takes its parked copies along. Copies in use stay in the scene, and a
  // later Recycle will destroy them, as their pool is gone.
  for (Pool& p : pools_)
    if (p.holder) Object::Destroy(p.holder.Get());
  pools_.clear();
}

Object* ObjectPool::SpawnOrInstantiate(std::string_view templatePath, Object* parent, Vec2 localPosition,
                                       float localRotation) {
  if (ObjectPool* pool = Get()) return pool->Spawn(templatePath, parent, localPosition, localRotation);
  // Without a pool module the copy is built fresh and placed the same way, but no OnSpawn is sent.
  Object* copy = Assets::Instantiate(Assets::LoadTemplate(templatePath), parent);
  if (copy) {
    copy->transform.SetLocalPosition(localPosition);
    copy->transform.SetLocalRotation(localRotation);
  }
  return copy;
}

void ObjectPool::RecycleOrDestroy(Object* copy) {
  if (ObjectPool* pool = Get())
    pool->Recycle(copy);
  else
    Object::Destroy(copy);
}

}  // namespace engine
