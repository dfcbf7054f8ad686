#pragma once
// A spinning trap part. A fan (`trapType` Fan) turns counter-clockwise at `speed` degrees per
// second (1000 by default: almost three turns a second); None does nothing. With a moving body on
// its object it turns by rotation requests in the physics step.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

enum class TrapType { None = 0, Fan = 1 };

class Trap : public engine::Component {
 public:
  TrapType trapType = TrapType::None;
  float speed = 1000.0f;  // degrees per second, counter-clockwise

  void OnUpdate() override;
  void OnFixedUpdate() override;

  static void Reflect(engine::TypeBuilder<Trap>& t);

 private:
  void Turn(float dt);
};

}  // namespace game
