#pragma once
// Turns a body towards `targetRotation` (degrees): each physics step it asks the body for the
// rotation r + d × c, d being the shortest turn from the body's rotation r to the target (in
// (−180, 180]) and c = `force` × step length clamped to 0..1. c = 1 snaps in one step; `force` 0
// never turns. `rb` defaults to the body on this object.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class Balance : public engine::Component {
 public:
  float targetRotation = 0.0f;
  engine::Ref<engine::Rigidbody2D> rb;
  float force = 0.0f;  // per second

  void OnStart() override;
  void OnFixedUpdate() override;

  static void Reflect(engine::TypeBuilder<Balance>& t);
};

}  // namespace game
