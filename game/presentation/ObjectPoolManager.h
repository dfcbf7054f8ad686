#pragma once
// Fills object pools when its object is created: for each entry, in order, the pool of `Template`
// (a template path) gets `Size` copies, then `Size` copies are taken out under `Parent`, one after
// another. The pools themselves are the engine's (engine/core/ObjectPool.h): a pool with nothing
// parked grows by one copy per take.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/common/ClassWide.h"

namespace game {

struct PoolAndInstantiate {
  int Size = 0;
  std::string Template;  // "Shared/CannonBall"
  engine::Ref<engine::Object> Parent;
  static void Reflect(engine::StructBuilder<PoolAndInstantiate>& s);
};

class ObjectPoolManager : public engine::Component {
 public:
  std::vector<PoolAndInstantiate> lstPool;
  GAME_CLASS_WIDE(engine::Ref<ObjectPoolManager>, Instance);

  void OnCreate() override;
  static void Reflect(engine::TypeBuilder<ObjectPoolManager>& t);
};

}  // namespace game
