#pragma once
// Shows an interface skeleton (the item previews of the shop and the store) inside a UI canvas: a
// graphic that draws the pose of the SkeletonGraphic on its own object, centred on the object's
// rectangle, `unitSize` design pixels per skeleton unit, in the canvas groups' alpha. The skeleton
// still animates by itself; without a built skeleton nothing is drawn. Never catches the pointer.
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphics.h"

namespace game {

class UISkeleton : public engine::UIGraphic {
 public:
  UISkeleton() { raycastTarget = false; }
  void DrawUi(engine::Canvas& canvas, const engine::Rect& rect) override;
  bool HitsLocal(engine::Vec2, const engine::Rect&) const override { return false; }

  static void Reflect(engine::TypeBuilder<UISkeleton>& t);
};

}  // namespace game
