#pragma once
// Drives the curve demo scene: allows drawing, calls the drawer's UpdateDraw every frame (the
// drawer has no frame step of its own) and lays out a path through `markerPoints` with the path
// maker at start.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "game/curves/CurveLineDrawer.h"
#include "game/curves/PathMakerController.h"

namespace game {

class CurveDemo : public engine::Component {
 public:
  engine::Ref<CurveLineDrawer> drawer;
  engine::Ref<PathMakerController> pathMaker;
  std::vector<engine::Vec3> markerPoints;

  void OnStart() override;
  void OnUpdate() override;

  static void Reflect(engine::TypeBuilder<CurveDemo>& t);
};

}  // namespace game
