/*
 * Turns the pointer into a point on a horizontal plane and moves the object by a share of that
 * point's change. UpdateMovePos lays the plane, casts the ray from PointerRay and compares the hit
 * with lastPos, which carries the point over to the next update.
 */
#include "game/presentation/MoveOnMouse.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Input.h"
#include "game/presentation/CameraController.h"

namespace game {

namespace {
float Dot(engine::Vec3 a, engine::Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
}  // namespace

bool Plane::Raycast(const engine::Ray& r, float& enter) const {
  const float along = Dot(r.direction, normal);
  // Solves normal . (origin + t * direction) + distance = 0 for t. From height 10 straight down to
  // the plane y = 2 (distance -2), side is -8 and along is -1, so enter is 8.
  const float side = -Dot(r.origin, normal) - distance;
  if (std::fabs(along) < 1e-6f) {
    enter = 0;
    return false;
  }
  enter = side / along;
  return enter > 0;
}

engine::Vec3 MoveOnMouse::OwnPosition() const {
  const engine::Vec2 p = transform().Position();
  return {p.x, p.y, transform().LocalZ()};
}

bool MoveOnMouse::PointerRay(engine::Ray& out) const {
  if (rayForTests) {
    out = rayForTests();
    return true;
  }
  CameraController* cam = CameraController::Instance();
  if (!cam || !cam->GameCamera) return false;
  out = cam->GameCamera->ScreenPointToRay(engine::Input::PointerPosition());
  return true;
}

void MoveOnMouse::UpdateMovePos(engine::Vec3 inPoint, bool withEase) {
  plane.normal = {0, 1, 0};
  plane.distance = -Dot(plane.normal, inPoint);
  if (PointerRay(ray)) {
    float enter = 0;
    if (plane.Raycast(ray, enter)) {
      distance = enter;
      movePos = ray.GetPoint(enter);
    }
  }
  delta = movePos - lastPos;
  if (withEase) {
    const engine::Vec3 own = OwnPosition();
    nextPos = own + delta;
    const float m = std::clamp(moveEase, 0.0f, 1.0f);
    // With an ease of 0.5, a pointer movement of 4 moves the object by 2.
    const engine::Vec3 moved = own + (nextPos - own) * m;
    transform().SetPosition({moved.x, moved.y});
    transform().SetLocalZ(moved.z);
  }
  // Stored without easing too, so such a call takes up the pointer's place without moving the
  // object, and the next eased call counts only movement since then.
  lastPos = movePos;
}

void MoveOnMouse::Reflect(engine::TypeBuilder<MoveOnMouse>& t) {
  t.Field("movePos", &MoveOnMouse::movePos)
      .Field("nextPos", &MoveOnMouse::nextPos)
      .Field("distance", &MoveOnMouse::distance)
      .Field("moveEase", &MoveOnMouse::moveEase)
      .Field("IsAuto", &MoveOnMouse::IsAuto)
      .Field("lastPos", &MoveOnMouse::lastPos)
      .Field("delta", &MoveOnMouse::delta);
}
SKYHOOK_REGISTER_COMPONENT(MoveOnMouse);

}  // namespace game
