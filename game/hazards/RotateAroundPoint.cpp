/*
 * Turns the pendulum by a fixed angle per physics step, starting from its current pose, not from a
 * stored start angle. The pose is read from and written to the same place: the body when it is
 * enabled and not static, otherwise the transform.
 */
#include "game/hazards/RotateAroundPoint.h"

#include <cmath>

#include "engine/base/Trig.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void RotateAroundPoint::OnFixedUpdate() {
  engine::Object* p = pendulum.Get();
  if (!p) return;
  const float a = rotationSpeed * engine::Time::fixedDeltaTime();
  const float rad = a * 3.14159265358979f / 180.0f;
  const float c = engine::Cos(rad), s = engine::Sin(rad);
  const engine::Vec2 pivot = transform().Position();
  engine::Rigidbody2D* body = p->GetComponent<engine::Rigidbody2D>();
  // A disabled or static body counts as none, so the pendulum is then placed directly.
  if (body && (!body->IsActiveAndEnabled() || body->bodyType == engine::RigidbodyType2D::Static))
    body = nullptr;
  const engine::Vec2 at = body ? body->Position() : p->transform.Position();
  const float angle = body ? body->Rotation() : p->transform.Rotation();
  const engine::Vec2 d = at - pivot;
  // Rotates the offset and keeps its length: d = (2, 0) with a = 90 has c near 0 and s near 1,
  // giving about (0, 2) from the pivot.
  const engine::Vec2 moved = pivot + engine::Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  // Round the pivot (a), then about its own centre by the same angle again.
  const float turned = angle + 2.0f * a;
  if (body) {
    body->MovePosition(moved);
    body->MoveRotation(turned);
  } else {
    p->transform.SetPosition(moved);
    p->transform.SetRotation(turned);
  }
}

void RotateAroundPoint::Reflect(engine::TypeBuilder<RotateAroundPoint>& t) {
  t.Field("rotationSpeed", &RotateAroundPoint::rotationSpeed).Field("pendulum", &RotateAroundPoint::pendulum);
}

SKYHOOK_REGISTER_COMPONENT(RotateAroundPoint);

}  // namespace game
