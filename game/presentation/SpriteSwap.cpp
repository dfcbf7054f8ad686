/*
 * Shows one of two configured sprites on whichever picture component the object carries: both
 * public ops pass their path to one routine, which prefers the UIImage and does nothing without
 * either.
 */
#include "game/presentation/SpriteSwap.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"

namespace game {

void SpriteSwap::Show(const std::string& sprite) {
  if (auto* image = GetComponent<engine::UIImage>())
    image->SetSprite(sprite);
  else if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    renderer->sprite = sprite;
}

void SpriteSwap::Reflect(engine::TypeBuilder<SpriteSwap>& t) {
  t.Field("spriteOn", &SpriteSwap::spriteOn).Field("spriteOff", &SpriteSwap::spriteOff);
  t.Op("SpriteOn", &SpriteSwap::SpriteOn).Op("SpriteOff", &SpriteSwap::SpriteOff);
}
SKYHOOK_REGISTER_COMPONENT(SpriteSwap);

}  // namespace game
