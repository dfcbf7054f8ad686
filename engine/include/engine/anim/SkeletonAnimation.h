#pragma once
// A skeleton in the world: placed by its object's transform (world units, y up), advanced each
// frame by the scaled game step (so a game time scale of 0 stops it), drawn by the world renderer in
// sorting order (higher draws later).
#include "engine/anim/SkeletonComponent.h"

namespace engine {

class Canvas;

class SkeletonAnimation : public SkeletonComponent {
 public:
  int sortingOrder = 0;

  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }

  // Also gives the object a renderer that draws this skeleton in the world's sorted draw.
  void OnCreate() override;
  void OnUpdate() override;
  // Draws the current pose; the canvas's transform maps world units to pixels.
  void Draw(Canvas& canvas);

  static void Reflect(TypeBuilder<SkeletonAnimation>& t);
};

}  // namespace engine
