/*
 * Draws the current pose of the SkeletonGraphic beside it, or nothing when there is no pose to
 * draw.
 */
#include "game/ui/UISkeleton.h"

#include "engine/anim/SkeletonCanvas.h"

namespace game {

void UISkeleton::DrawUi(engine::Canvas& canvas, const engine::Rect& rect) {
  auto* skeleton = GetComponent<engine::SkeletonGraphic>();
  if (!skeleton || !skeleton->GetSkeleton()) return;
  const engine::DrawList& list = skeleton->BuildDrawList();
  if (list.empty()) return;
  // Save and Restore keep the shift and scale from reaching later drawing; a rectangle at x 10,
  // 100 wide, puts the origin at 60.
  canvas.Save();
  canvas.Translate({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f});
  canvas.Scale({skeleton->unitSize, skeleton->unitSize});  // both y up here
  engine::DrawSkeleton(canvas, list);
  canvas.Restore();
}

void UISkeleton::Reflect(engine::TypeBuilder<UISkeleton>& t) {
  t.Field("color", &UISkeleton::color);
}

SKYHOOK_REGISTER_COMPONENT(UISkeleton);

}  // namespace game
