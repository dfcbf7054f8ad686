/*
 * Advances a picture's tile offset every frame.
 */
#include "game/presentation/LoopingBackgroundImage.h"

#include <cmath>

#include "engine/core/Time.h"

namespace game {

void LoopingBackgroundImage::OnUpdate() {
  if (!backgroundRenderer) return;
  float offset = backgroundRenderer->tileOffset + backgroundSpeed * engine::Time::deltaTime();
  // Dropping whole repeats keeps the offset from growing until float precision spoils the motion:
  // 1.25 becomes 0.25, and -0.25 from a negative speed becomes 0.75.
  backgroundRenderer->tileOffset = offset - std::floor(offset);  // whole repeats look the same
}

void LoopingBackgroundImage::Reflect(engine::TypeBuilder<LoopingBackgroundImage>& t) {
  t.Field("backgroundSpeed", &LoopingBackgroundImage::backgroundSpeed)
      .Field("backgroundRenderer", &LoopingBackgroundImage::backgroundRenderer);
}
SKYHOOK_REGISTER_COMPONENT(LoopingBackgroundImage);

}  // namespace game
