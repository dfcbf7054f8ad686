#pragma once
// The single-instance receiver of pointer events on the play area. Its handlers do nothing; it
// only answers whether a level is ready for touches.
#include "engine/core/Reflect.h"
#include "game/common/Singleton.h"

namespace game {

class TouchController : public Singleton<TouchController> {
 public:
  // A level controller exists, it has a placed level, and the stage controller's level is not over.
  static bool IsReady();
  static void Reflect(engine::TypeBuilder<TouchController>&) {}
};

}  // namespace game
