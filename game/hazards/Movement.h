#pragma once
// Moves its object towards `target` (a scene point) at `speed` world units per second, stopping
// exactly on it, and follows the target when it moves. With a moving body on its object it goes by
// position requests in the physics step, pushing what it meets.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class Movement : public engine::Component {
 public:
  engine::Ref<engine::Object> target;
  float speed = 5.0f;  // world units per second

  void OnUpdate() override;
  void OnFixedUpdate() override;

  static void Reflect(engine::TypeBuilder<Movement>& t);

 private:
  void Step(float dt);
};

}  // namespace game
