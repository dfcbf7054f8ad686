#pragma once
// A skeleton inside the interface canvas (shop, store and unlock previews). The canvas units are
// design pixels with y pointing down; the skeleton (y up) is drawn with its origin at the object's
// position and `unitSize` design pixels per skeleton unit, times the object's scale. It advances
// each frame by the game step, or by the real step when `unscaledTime` is set.
#include "engine/anim/SkeletonComponent.h"

namespace engine {

class Canvas;

class SkeletonGraphic : public SkeletonComponent {
 public:
  float unitSize = 100.0f;
  bool unscaledTime = false;

  void OnUpdate() override;
  // Draws the current pose; the canvas's transform maps design pixels to pixels.
  void Draw(Canvas& canvas);

  static void Reflect(TypeBuilder<SkeletonGraphic>& t);
};

}  // namespace engine
