#pragma once
// The anchor the character hangs from (a bird carrying it). On SetMove it copies the drawn line
// into a buffer of 397 points (world units, start point first) and keeps their number in
// `pointCount`; the path ends after the last of them (the world origin is a point like any other).
// The slots after the path are zero, and the buffer always keeps at least one free slot. In every
// physics step it asks its body to move towards the next point at `speed` world units per second
// and rests one step on each point it reaches. At the path's end the character lets go (fixed
// joints off, second body's gravity 2), the line hides and the anchor flies away up and to the
// right in the frame step. A template-set request (the drawer's `isBirdBack`) brings it back when
// it is within 1 unit of the start point.
#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/common/ClassWide.h"

namespace game {

class MoveOnLine : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<MoveOnLine>, instance);
  static constexpr int kBufferSize = 397;
  // Squared distance under which the body counts as on its point (the float 9.9999994e-11).
  static constexpr float kReachedSqr = 1e-10f;

  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::Rigidbody2D> objectToMove;  // empty: the body on this object
  float speed = 10.0f;                            // world units per second
  std::vector<engine::Vec3> positions = std::vector<engine::Vec3>(kBufferSize);
  std::vector<engine::Vec3>* pos = nullptr;  // the path being followed (= &positions once moving)
  int index = 0;
  int pointCount = 0;  // points of the path at the front of `positions`
  bool isMoving = false;
  bool isFlyingToSky = false;

  void SetMove();
  std::vector<engine::Vec3>& GetLinePointsInWorldSpace();
  void Move();
  engine::Rigidbody2D* Body();

  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<MoveOnLine>& t);

 private:
  void ReturnRequest();
};

}  // namespace game
