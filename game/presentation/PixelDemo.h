#pragma once
// Drives the pixel figure demo scene: the first tap makes the blocks of the colour of the figure's top block
// jump one after another, the next tap lets every block fall; later taps do nothing.
#include "engine/core/Reflect.h"
#include "game/presentation/PixelMap3DController.h"

namespace game {

class PixelDemo : public engine::Component {
 public:
  engine::Ref<PixelMap3DController> figure;
  int taps = 0;
  int jumped = 0;  // blocks sent jumping

  void OnUpdate() override;

  static void Reflect(engine::TypeBuilder<PixelDemo>& t);
};

}  // namespace game
