#pragma once
// Scrolls a tiled picture sideways at a constant speed: each frame the picture's tile offset of
// `backgroundRenderer` moves by backgroundSpeed (repeats per second) times the frame's scaled time.
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

namespace game {

class LoopingBackgroundImage : public engine::Component {
 public:
  float backgroundSpeed = 0;  // picture repeats per second
  engine::Ref<engine::SpriteRenderer> backgroundRenderer;

  void OnUpdate() override;
  static void Reflect(engine::TypeBuilder<LoopingBackgroundImage>& t);
};

}  // namespace game
