#pragma once
// The green bird that carries the character (on the anchor's drawing) turns to face where it
// flies: while the anchor follows the path or flies away, moving right faces it right (not
// mirrored), moving left mirrors it; standing still keeps the last facing.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class GreenBird : public engine::Component {
 public:
  engine::Vec3 lastPosition;

  void OnStart() override;
  void OnUpdate() override;

  static void Reflect(engine::TypeBuilder<GreenBird>& t);
};

}  // namespace game
