#pragma once
// A parallax layer: a tiled picture (a SpriteRenderer in Tiled mode) whose picture slides after a
// target's movement. Each frame, after tweens and routines have moved things (the late hook), the
// target's movement since the last frame times `targetFollowRatio` moves the picture:
//   Horizontal: the picture slides sideways inside its area (its tile offset, in repeats), so the
//               area never shows an edge;
//   Vertical:   the picture does not repeat up and down, so its object moves instead.
// A ratio of 1 keeps the picture still on screen as the target (a camera) moves; 0.4 moves it at
// 60 % of the foreground's speed. Without a target it never scrolls; with `followMainCamera` and no
// target the main camera's object becomes the target when first started, so a level template can
// follow the scene's camera.
#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

namespace game {

enum class Direction { Horizontal = 0, Vertical = 1 };

class ScrollingMesh : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> meshRenderer;
  Direction scrollingDirection = Direction::Horizontal;
  engine::Ref<engine::Object> target;
  float targetFollowRatio = 1;
  bool followMainCamera = false;
  engine::Vec2 lastTargetPos;
  bool isFollowingTarget = false;
  engine::Vec2 targetGap;  // the target's last movement
  engine::Vec2 moveGap;    // the picture's last movement, world units
  float moveRatio = 0;
  engine::Vec2 textureOffset;  // x: tile offset in repeats; y: world units moved

  void OnStart() override;
  void OnLateUpdate() override;
  static void Reflect(engine::TypeBuilder<ScrollingMesh>& t);
};

}  // namespace game
