/*
 * Slides a picture by a share of its target's movement. OnStart settles the target and takes the
 * starting position, ratio and offset; OnLateUpdate then works from the difference between frames
 * and does nothing until that start has succeeded.
 */
#include "game/presentation/ScrollingMesh.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace game {

void ScrollingMesh::OnStart() {
  if (!target && followMainCamera)
    if (engine::Camera* cam = engine::Camera::main()) target = cam->GetObject();
  if (!target || !meshRenderer) return;
  lastTargetPos = target->transform.Position();
  isFollowingTarget = true;
  // Copied once, so a later change to targetFollowRatio has no effect on a layer already running.
  moveRatio = targetFollowRatio;
  textureOffset = {meshRenderer->tileOffset, 0};
}

void ScrollingMesh::OnLateUpdate() {
  if (!isFollowingTarget || !target || !meshRenderer) return;
  const engine::Vec2 now = target->transform.Position();
  targetGap = now - lastTargetPos;
  // Stored before the picture is checked, so movement during frames without a usable picture is
  // not made up later in one jump.
  lastTargetPos = now;
  if (scrollingDirection == Direction::Horizontal) {
    moveGap = {targetGap.x * moveRatio, 0};
    // One repeat is the picture's width at the area's height.
    const engine::Image& pic = meshRenderer->Picture();
    // A 512x256 picture drawn 10 units high at scale 1 repeats every 20 units. A target step of 5
    // at ratio 0.4 then lowers the offset by 0.1.
    const float repeat = pic.Height() > 0
                             ? meshRenderer->DrawnSize().y * static_cast<float>(pic.Width()) /
                                   static_cast<float>(pic.Height()) * meshRenderer->transform().LossyScale().x
                             : 0;
    if (repeat <= 0) return;
    // The picture moves with the target: the offset runs against it.
    textureOffset.x -= moveGap.x / repeat;
    // Wraps into one repeat, so -0.1 becomes 0.9: the same view, without the number growing and
    // losing precision.
    textureOffset.x -= std::floor(textureOffset.x);
    meshRenderer->tileOffset = textureOffset.x;
  } else {
    moveGap = {0, targetGap.y * moveRatio};
    textureOffset.y += moveGap.y;
    meshRenderer->transform().Translate(moveGap);
  }
}

void ScrollingMesh::Reflect(engine::TypeBuilder<ScrollingMesh>& t) {
  t.Field("meshRenderer", &ScrollingMesh::meshRenderer)
      .Field("scrollingDirection", &ScrollingMesh::scrollingDirection)
      .Field("target", &ScrollingMesh::target)
      .Field("targetFollowRatio", &ScrollingMesh::targetFollowRatio)
      .Field("followMainCamera", &ScrollingMesh::followMainCamera);
}

namespace {
const bool registered = [] {
  engine::RegisterEnum<Direction>({{"Horizontal", Direction::Horizontal}, {"Vertical", Direction::Vertical}});
  return true;
}();
}  // namespace
SKYHOOK_REGISTER_COMPONENT(ScrollingMesh);

}  // namespace game
