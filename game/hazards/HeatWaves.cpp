/*
 * Widens the object a little each frame, by speed times the frame's length, so the growth per
 * second does not depend on the frame rate.
 */
#include "game/hazards/HeatWaves.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

void HeatWaves::OnUpdate() {
  const float grow = speed * engine::Time::deltaTime();
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
    // A size still at 0 × 0 takes the drawn size first; otherwise the width would grow from 0 and
    // the height stay 0.
    if (sprite->size.x == 0.0f && sprite->size.y == 0.0f) sprite->size = sprite->DrawnSize();
    sprite->size.x += grow;
    return;
  }
  // Every frame: walked in place rather than gathered into a list.
  for (const auto& c : object().Components()) {
    auto* shape = dynamic_cast<engine::ShapeRenderer*>(c.get());
    if (shape && (shape->shape == engine::ShapeKind::Box || shape->shape == engine::ShapeKind::RoundedBox))
      shape->size.x += grow;
  }
}

void HeatWaves::Reflect(engine::TypeBuilder<HeatWaves>& t) {
  t.Field("speed", &HeatWaves::speed);
}

SKYHOOK_REGISTER_COMPONENT(HeatWaves);

}  // namespace game
