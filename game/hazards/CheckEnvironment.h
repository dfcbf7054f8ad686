#pragma once
// Answers whether a straight way is clear of scenery: CheckPath sweeps a 2 × 2 box (half size 1),
// turned along the way, from `position` towards `target` over their distance, and is true when it
// meets no collider tagged "Environment". The last one created is the class-wide `instance`.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/common/ClassWide.h"

namespace game {

class CheckEnvironment : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<CheckEnvironment>, instance);
  static constexpr float kHalfSize = 1.0f;

  bool CheckPath(engine::Vec3 position, engine::Vec3 target) const;

  void OnCreate() override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<CheckEnvironment>&) {}
};

}  // namespace game
