#pragma once
// Starts an animation when first started: plays state `animName` from its start on layer 0 of
// `anim` (the Animator on this object when not set), sets trigger `triggerName` (when given) and
// makes the animator keep its state while the object is disabled.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"

namespace game {

class QuickAnimPlayer : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  std::string animName;
  std::string triggerName;

  void OnStart() override;
  static void Reflect(engine::TypeBuilder<QuickAnimPlayer>& t);
};

}  // namespace game
