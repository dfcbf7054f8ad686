#pragma once
// Moves this object after the pointer over a horizontal plane (normal +y) through a given point,
// easing by `moveEase` (clamped to 0..1): each update moves it by moveEase times the pointer's
// movement on that plane since the last update. With `IsAuto` it updates every frame with its own
// position as the plane's point.
//
// In this game it never moves: the game camera is orthographic and looks along +z, so every
// pointer ray runs parallel to a plane whose normal is +y and never meets it (a ray that misses
// leaves `movePos` as it was, so the movement is zero). The behaviour is kept whole for a camera
// that looks down on such a plane; tests drive it through `rayForTests`.
#include <functional>

#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace game {

struct Plane {
  engine::Vec3 normal{0, 1, 0};
  float distance = 0;  // the plane holds the points p with normal . p + distance = 0
  // Where the ray meets the plane in front of its origin, as a distance along it; false when it
  // runs parallel to the plane or the plane lies behind it.
  bool Raycast(const engine::Ray& ray, float& enter) const;
};

class MoveOnMouse : public engine::Component {
 public:
  Plane plane;
  engine::Ray ray;
  engine::Vec3 movePos;
  engine::Vec3 nextPos;
  float distance = 0;
  float moveEase = 0.5f;
  bool IsAuto = false;
  engine::Vec3 lastPos;
  engine::Vec3 delta;

  // Replaces the game camera's pointer ray (tests).
  std::function<engine::Ray()> rayForTests;

  void UpdateMovePos(engine::Vec3 inPoint, bool withEase);

  // movePos starts where the object is too, so a pointer ray that never meets the plane means no
  // movement rather than a pull towards the origin.
  void OnStart() override { lastPos = movePos = OwnPosition(); }
  void OnUpdate() override {
    if (IsAuto) UpdateMovePos(OwnPosition(), true);
  }
  static void Reflect(engine::TypeBuilder<MoveOnMouse>& t);

 private:
  // The object's position as a 3D point: world x and y, and its local z.
  engine::Vec3 OwnPosition() const;
  bool PointerRay(engine::Ray& out) const;
};

}  // namespace game
