#pragma once
// Pools of template copies, keyed by template path ("Shared/CannonBall"), so objects that come and
// go often (projectiles, effects) are built once and reused.
//
// Parked copies wait, inactive, under one holder object per pool in the active scene; a copy that
// was never taken out has not run any hook yet. Spawn takes a parked copy out, places it under the
// given parent (null = a root of the active scene) at the given local position and rotation, and so
// activates it (OnCreate the first time, OnEnable every time), then calls OnSpawn of its IPoolable
// components. Recycle calls OnDespawn, then parks the copy again (OnDisable runs, its routines
// stop). Copies keep whatever state they had: IPoolable is where a component resets itself.
//
// Exhaustion: Spawn on a pool with nothing parked builds one more copy (the pool grows) unless
// the pool's `limit` is reached (limit 0 = no limit); at the limit it returns null and logs one
// error line per pool. Spawning from a template that has no pool yet creates the pool.
//
// A scene load destroys the parked and spawned copies with the scene; the pools then count them
// as gone and rebuild on demand. The pool is an engine module: without it (a bare Engine in a
// test) the static helpers fall back to plain Instantiate and Destroy.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

// A component that wants to know when its object leaves or returns to a pool.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawn() {}
  virtual void OnDespawn() {}
};

class ObjectPool : public EngineModule {
 public:
  struct Stats {
    int parked = 0;   // waiting in the pool
    int spawned = 0;  // taken out and not yet returned (and still alive)
    int created = 0;  // copies ever built for this pool
  };

  // The live engine's pool module, or null.
  static ObjectPool* Get();

  // Makes sure the pool of `templatePath` holds at least `size` copies in all (parked plus out),
  // building the missing ones now. `limit` > 0 caps the copies Spawn may build. False (logged)
  // when the template cannot be loaded.
  bool CreatePool(std::string_view templatePath, int size, int limit = 0);
  Object* Spawn(std::string_view templatePath, Object* parent, Vec2 localPosition = {},
                float localRotation = 0);
  // Returns a copy to its pool; an object that came from no pool is destroyed. Safe on null and on
  // an object already parked.
  void Recycle(Object* copy);
  bool IsPooled(const Object* copy) const;
  Stats GetStats(std::string_view templatePath) const;
  // Every pool is forgotten and its parked copies destroyed.
  void Clear();

  // With or without the module.
  static Object* SpawnOrInstantiate(std::string_view templatePath, Object* parent, Vec2 localPosition = {},
                                    float localRotation = 0);
  static void RecycleOrDestroy(Object* copy);

 private:
  struct Pool {
    std::string path;
    int limit = 0;
    int created = 0;
    bool limitReported = false;
    Ref<Object> holder;
    std::vector<Ref<Object>> parked;
    std::vector<Ref<Object>> out;
  };
  Pool* Find(std::string_view path);
  const Pool* Find(std::string_view path) const;
  Pool& Ensure(std::string_view path);
  Object* Holder(Pool& pool);
  Object* Build(Pool& pool);
  static void Prune(std::vector<Ref<Object>>& list);
  std::vector<Pool> pools_;
};

}  // namespace engine
