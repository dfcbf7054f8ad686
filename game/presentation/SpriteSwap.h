#pragma once
// Swaps the picture of the image on this object (a UIImage, else a SpriteRenderer) between an
// "on" and an "off" sprite (asset paths), as the shop's tabs do.
#include <string>

#include "engine/core/Reflect.h"

namespace game {

class SpriteSwap : public engine::Component {
 public:
  std::string spriteOn;
  std::string spriteOff;

  void SpriteOn() { Show(spriteOn); }
  void SpriteOff() { Show(spriteOff); }
  static void Reflect(engine::TypeBuilder<SpriteSwap>& t);

 private:
  void Show(const std::string& sprite);
};

}  // namespace game
