/*
 * Carries the anchor's body along a copy of the drawn line and then lets the anchor fly off.
 * SetMove takes the copy and sets isMoving, Move follows it in the physics step, and at the end
 * isFlyingToSky hands the motion to OnUpdate. ReturnRequest, run after Move in the same physics
 * step, ends the flight once the anchor is back near the start.
 */
#include "game/gameplay/MoveOnLine.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/PlayerController.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
// One step of at most `step` from `from` towards `to` (three-dimensional distance), landing on `to`
// when it is closer.
Vec3 StepTowards(Vec3 from, Vec3 to, float step) {
  // With a distance of (3, 4, 0), length 5, and a step of 1, the result lies (0.6, 0.8, 0) further
  // on.
  const Vec3 d = to - from;
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (len <= step || len == 0.0f) return to;
  return from + d * (step / len);
}
// The static player reference is used only when there is no gameplay controller; a controller
// without a player gives null.
PlayerController* Player() {
  GamePlayController* gp = GamePlayController::instance.Get();
  return gp ? gp->Player() : PlayerController::instance.Get();
}
}  // namespace

void MoveOnLine::OnCreate() {
  instance.Reset(this);
}

void MoveOnLine::OnDestroy() {
  // Another anchor may have taken over the reference since, so only its current holder clears it.
  if (instance.Get() == this) instance.Reset();
}

engine::Rigidbody2D* MoveOnLine::Body() {
  if (!objectToMove) objectToMove.Reset(GetComponent<engine::Rigidbody2D>());
  return objectToMove.Get();
}

std::vector<Vec3>& MoveOnLine::GetLinePointsInWorldSpace() {
  if (engine::LineRenderer* lr = lineRenderer.Get()) {
    const std::vector<Vec2> world = lr->WorldPoints();
    // The last slot always stays an end marker, whatever the line holds.
    const size_t n = std::min(world.size(), positions.size() - 1);
    // A line of 500 points is cut to 396, filling slots 0 to 395 and leaving slot 396 free.
    for (size_t i = 0; i < n; ++i) positions[i] = Vec3(world[i], 0);
    pointCount = static_cast<int>(n);
  }
  return positions;
}

void MoveOnLine::SetMove() {
  index = 0;
  pointCount = 0;
  // Zeroing the whole buffer first keeps points of a longer, earlier line from staying behind a
  // shorter new one.
  positions.assign(kBufferSize, Vec3{});
  DrawPhysicsLine* drawer = DrawPhysicsLine::instance.Get();
  lineRenderer.Reset(drawer ? drawer->lineRenderer.Get() : nullptr);
  pos = &GetLinePointsInWorldSpace();
  isMoving = true;
  // The limbs are triggers during the ride; Move asks for them to turn solid again at the path's
  // end.
  if (PlayerController* p = Player()) p->SetFourLimbsColider(true);
}

void MoveOnLine::Move() {
  engine::Rigidbody2D* body = Body();
  if (!body || !pos || pos->empty()) return;
  if (index >= static_cast<int>(pos->size())) index = static_cast<int>(pos->size()) - 1;
  const Vec3 t = (*pos)[index];
  const Vec2 f2 = body->Position();
  const Vec3 f(f2, transform().LocalZ());
  const float s = speed * engine::Time::fixedDeltaTime();
  const Vec3 n = StepTowards(f, t, s);
  body->MovePosition({n.x, n.y});
  // f2 was read before the move request, so a point landed on in this step counts as reached only
  // in the next one.
  if ((f2 - t.XY()).SqrLength() < kReachedSqr && index + 1 < static_cast<int>(pos->size())) ++index;
  // With three points, index runs through 0, 1 and 2 and ends the path on becoming 3. The free
  // slot lets index reach 396 for a full buffer, and an empty line ends in its first step.
  if (index >= pointCount) {
    isMoving = false;
    PlayerController* p = Player();
    if (p) p->ControllAnchor(false);
    isFlyingToSky = true;
    if (DrawPhysicsLine::instance) DrawPhysicsLine::instance->DisableBrushLine();
    if (p) p->SetGravityBody(2);
    if (p) p->SolidifyLimbsWhenClear();  // the character lands on its limbs, not sunk into the ground
    if (GamePlayController* gp = GamePlayController::instance.Get()) gp->PathEnded();
  }
}

void MoveOnLine::OnFixedUpdate() {
  if (isMoving) Move();
  ReturnRequest();
}

void MoveOnLine::ReturnRequest() {
  DrawPhysicsLine* drawer = DrawPhysicsLine::instance.Get();
  GamePlayController* gp = GamePlayController::instance.Get();
  // The request stays set until the anchor is close enough, so this is tried again in each physics
  // step.
  if (!drawer || !gp || !drawer->isBirdBack) return;
  const Vec2 start = gp->StartPoint();
  if (Vec2::Distance(transform().Position(), start) > 1.0f) return;
  if (engine::Rigidbody2D* body = Body()) {
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetVelocity({0, 0});
  }
  transform().SetPosition(start);
  drawer->isBirdBack = false;
  drawer->countDraw = 0;
  if (PlayerController* p = Player()) p->ResetPlayerVelocity();
  isFlyingToSky = false;
}

void MoveOnLine::OnUpdate() {
  if (isMoving || !isFlyingToSky) return;
  engine::Rigidbody2D* body = Body();
  const Vec2 b = body ? body->Position() : transform().Position();
  // The target is picked anew in each frame relative to the body, at least 30 units to the right
  // and 50 up, so it moves along with the anchor and the flight lasts until a flag changes.
  const float r = engine::Random::Range(b.x + 30.0f, b.x + 60.0f);
  const Vec3 target(r, b.y + 50.0f, 0);
  const Vec3 from(transform().Position(), transform().LocalZ());
  const Vec3 n = StepTowards(from, target, speed * engine::Time::deltaTime());
  transform().SetPosition({n.x, n.y});
}

void MoveOnLine::Reflect(engine::TypeBuilder<MoveOnLine>& t) {
  t.Field("lineRenderer", &MoveOnLine::lineRenderer)
      .Field("objectToMove", &MoveOnLine::objectToMove)
      .Field("speed", &MoveOnLine::speed)
      .Field("index", &MoveOnLine::index)
      .Field("isMoving", &MoveOnLine::isMoving)
      .Field("isFlyingToSky", &MoveOnLine::isFlyingToSky);
  t.Op("SetMove", &MoveOnLine::SetMove);
}

SKYHOOK_REGISTER_COMPONENT(MoveOnLine);

}  // namespace game
