#pragma once
// Shimmering heat: widens its object's tiled sprite by `speed` world units per second for the whole
// attempt (the drawn height stays). Without a sprite renderer, a box or rounded box shape on the
// object is widened instead.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class HeatWaves : public engine::Component {
 public:
  float speed = 1.0f;  // world units per second

  void OnUpdate() override;

  static void Reflect(engine::TypeBuilder<HeatWaves>& t);
};

}  // namespace game
