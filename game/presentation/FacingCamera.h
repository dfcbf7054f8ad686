#pragma once
// A billboard that turns its object to face the camera controller's object each frame. Our camera
// is orthographic and looks along +z at a flat world, so every object already faces it: the only
// turn left would be about z, which facing does not ask for. The component therefore does nothing;
// it exists so scene data that carries it loads.
#include "engine/core/Reflect.h"

namespace game {

class FacingCamera : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<FacingCamera>&) {}
};

}  // namespace game
