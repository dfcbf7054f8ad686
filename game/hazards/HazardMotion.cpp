/*
 * Routes movement to a rigid body or to the transform, with BodyOf making the choice. MovingBody
 * exposes the same test, so a hazard can pick its physics or frame step in agreement with what
 * PlaceAt and TurnBy will do.
 */
#include "game/hazards/HazardMotion.h"

#include <cmath>

namespace game {

namespace {
engine::Rigidbody2D* BodyOf(const engine::Object& o) {
  engine::Rigidbody2D* body = o.GetComponent<engine::Rigidbody2D>();
  // A disabled or static body counts as none, which sends the object down the transform path.
  if (!body || !body->IsActiveAndEnabled() || body->bodyType == engine::RigidbodyType2D::Static)
    return nullptr;
  return body;
}
}  // namespace

engine::Rigidbody2D* MovingBody(const engine::Component& c) {
  return c.GetObject() ? BodyOf(*c.GetObject()) : nullptr;
}

void TurnBy(engine::Object& o, float degrees) {
  if (engine::Rigidbody2D* body = BodyOf(o))
    body->MoveRotation(body->Rotation() + degrees);
  else
    o.transform.Rotate(degrees);
}

void PlaceAt(engine::Object& o, engine::Vec2 world) {
  if (engine::Rigidbody2D* body = BodyOf(o))
    body->MovePosition(world);
  else
    o.transform.SetPosition(world);
}

void SetMirrored(engine::Object& o, bool mirrored) {
  engine::Vec2 s = o.transform.LocalScale();
  // Taking the absolute value first makes repeated calls harmless: mirroring twice does not flip
  // back.
  const float x = std::fabs(s.x);
  s.x = mirrored ? -x : x;
  if (s != o.transform.LocalScale()) o.transform.SetLocalScale(s);
}

bool IsMirrored(const engine::Object& o) {
  return o.transform.LocalScale().x < 0.0f;
}

float WrapDegrees(float degrees) {
  // fmod keeps the sign, so both ends need checking: 190 becomes -170, -190 becomes 170, and -180
  // becomes 180.
  float d = std::fmod(degrees, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace game
