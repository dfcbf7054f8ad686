#pragma once
// The root of the services that live for the whole app run. At creation its object is moved to the
// scene that survives loads; a second one (the splash scene loaded again) deactivates and destroys
// its own object with everything under it before any of its children is created.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/common/ClassWide.h"

namespace game {

class DontDestroyController : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<DontDestroyController>, Instance);
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
