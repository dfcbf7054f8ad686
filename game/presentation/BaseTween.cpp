/*
 * Registers the tween base's fields and operations; Play and Stop are virtual, so calls reach a
 * derived tween's override.
 */
#include "game/presentation/BaseTween.h"

namespace game {

void BaseTween::Reflect(engine::TypeBuilder<BaseTween>& t) {
  t.Field("target", &BaseTween::target)
      .Field("speed", &BaseTween::speed)
      .Field("tweenId", &BaseTween::tweenId);
  t.Op("Play", &BaseTween::Play).Op("Stop", &BaseTween::Stop);
}
SKYHOOK_REGISTER_COMPONENT(BaseTween);

}  // namespace game
