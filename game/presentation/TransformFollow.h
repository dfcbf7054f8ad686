#pragma once
// Moves this object after `Target` each physics step, easing by `Stickiness` (clamped to 0..1:
// 0 stays, 1 jumps) towards the target's coordinates on the followed axes plus `Offset`.
// `Offset` is added on every axis, followed or not. In mode Z the x and y offsets are cleared, in
// XZ the y offset. Our transforms are 2D: z is the object's local z (sorting only).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

enum class Vector3Axis { All = 0, X = 1, Y = 2, Z = 3, XY = 4, XZ = 5, YZ = 6 };

class TransformFollow : public engine::Component {
 public:
  Vector3Axis FollowAxis = Vector3Axis::All;
  engine::Ref<engine::Object> Target;
  float Stickiness = 0.5f;
  engine::Vec3 Offset{0, 0, 0};

  // One follow step (the physics-step hook calls it).
  void Follow();
  void OnFixedUpdate() override { Follow(); }

  static void Reflect(engine::TypeBuilder<TransformFollow>& t);
};

}  // namespace game
