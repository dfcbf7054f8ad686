#pragma once
// The hint picture: when its object is shown, draws the level's solution stroke (the `points` of
// the LevelSolution component on the level) into every line renderer on this object and under it
// (a dark casing and a bright core, say), in world units. A level without a solution shows an
// empty line.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class HintLine : public engine::Component {
 public:
  void OnEnable() override;
  static void Reflect(engine::TypeBuilder<HintLine>&) {}
};

}  // namespace game
