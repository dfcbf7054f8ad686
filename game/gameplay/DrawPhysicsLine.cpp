/*
 * Collects one held pointer stroke into `positions`, shows it through a line renderer, and on
 * release tells the gameplay controller to start the movement. OnUpdate drives Draw, whose press,
 * hold and release steps can all act in the same frame. `countDraw` decides which steps still have
 * an effect. `lastPos` is the end of the accepted path: both the spacing test and the obstacle
 * test measure from it, so it has to be at the start point before the first press.
 */
#include "game/gameplay/DrawPhysicsLine.h"

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/SoundManager.h"
#include "game/characters/RepositoryController.h"
#include "game/common/Collaborators.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/LevelLookup.h"
#include "game/gameplay/PlayerController.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void DrawPhysicsLine::OnCreate() {
  instance.Reset(this);
}

void DrawPhysicsLine::OnStart() {
  engine::Input::SetMultiTouchEnabled(false);
}

// Clears the shared reference only if it still points here, so a newer drawer that has already
// registered is kept.
void DrawPhysicsLine::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void DrawPhysicsLine::OnUpdate() {
  if (OverButtonsCount <= 0 && !isEnded && IsActive) Draw();
}

// Leaves `out` untouched when it fails; CreateBrush relies on that to keep its preset value.
bool DrawPhysicsLine::PointerWorld(Vec2& out) const {
  engine::Camera* cam = m_camera ? m_camera.Get() : engine::Camera::main();
  if (!cam) return false;
  out = cam->ScreenToWorldPoint(engine::Input::PointerPosition());
  return true;
}

void DrawPhysicsLine::Draw() {
  Vec2 p;
  if (!PointerWorld(p)) {
    if (!warnedNoCamera_)
      engine::LogError("DrawPhysicsLine: no camera to place the pointer in the world; nothing is drawn");
    // Draw runs every frame, so the flag keeps the log to a single line.
    warnedNoCamera_ = true;
    return;
  }
  // Press. A press that lands on the interface (a button, or the screen cover while it catches
  // input) belongs to the interface and never starts a stroke.
  if (engine::Input::GetPointerDown() && !engine::IsPointerOverUI() && CheckValidDrawing() && !isNotDrawnIn) {
    isDrawing = true;
    // Only the press that finds 0 sets up a stroke. A later press raises 2 to 3, a value that both
    // the hold and the release step ignore.
    const int before = countDraw++;
    if (before == 0) {
      CreateBrush();
      GamePlayController* gp = GamePlayController::instance.Get();
      PlayerController* player = gp ? gp->Player() : PlayerController::instance.Get();
      if (player) player->RagdollControl(true, false, engine::RigidbodyType2D::Dynamic);
      if (gp) gp->SetSpeechBall(false);
      if (player) player->SetGravityBody(20);
    }
  }
  // Hold.
  if (engine::Input::GetPointer() && isDrawing && !isNotDrawnIn && CheckValidDrawing()) {
    // With the default gap of 0.15, a pointer 0.10 away adds nothing and waits, while one 0.16
    // away becomes the next point.
    if (Vec2::Distance(lastPos, p) >= minGap && countDraw == 1) {
      AddPoint(p);
      lastPos = p;
    }
  }
  // Release.
  if (engine::Input::GetPointerUp()) {
    if (countDraw == 1) {
      SetMove();
      countDraw = 2;
    }
    isDrawing = false;
  }
}

// Tests the whole segment from the last accepted point, so a fast swipe across a thin obstacle is
// caught even when both ends are clear. A refused point leaves `lastPos` where it was, and drawing
// resumes once the pointer can be reached from there in a straight line. For the first press this
// means a clear line from the start point.
bool DrawPhysicsLine::CheckValidDrawing() {
  Vec2 p;
  if (!PointerWorld(p)) return false;
  for (const engine::RaycastHit2D& hit : engine::Physics2D::Linecast(lastPos, p, kNotDrawMask))
    if (hit.object && hit.object->CompareTag("NotDraw")) return false;
  return true;
}

void DrawPhysicsLine::CreateBrush() {
  const int position = RepositoryController::ChosenPosition(ItemType::Brush);
  brush.clear();
  // With three templates, a position of -1 or 5 fails the range test and the first template is
  // taken below.
  if (position >= 0 && position < static_cast<int>(brushTemplates.size())) brush = brushTemplates[position];
  if (brush.empty() && !brushTemplates.empty()) brush = brushTemplates.front();
  if (brush.empty()) {
    engine::LogError("DrawPhysicsLine: no brush template on '" + object().Path() +
                     "'; the stroke has no line");
    return;
  }
  auto t = engine::Assets::LoadTemplate(brush);
  engine::Object* line = t ? engine::Assets::Instantiate(t, GetObject()) : nullptr;
  engine::LineRenderer* lr = line ? line->GetComponentInChildren<engine::LineRenderer>(true) : nullptr;
  if (!lr) {
    engine::LogError("DrawPhysicsLine: brush template '" + brush +
                     "' has no line renderer; the stroke has no line");
    // Removes the copy just made, which would otherwise stay in the scene without any reference to
    // it.
    if (line) engine::Object::Destroy(line);
    return;
  }
  brushLine.Reset(line);
  lineRenderer.Reset(lr);

  GamePlayController* gp = GamePlayController::instance.Get();
  const Vec2 start = gp ? gp->StartPoint() : lastPos;
  // Preset to the start, so that without a camera the first segment has zero length.
  Vec2 p = start;
  PointerWorld(p);
  // A new stroke starts its own point list at the start point (after a return to the start the
  // earlier stroke's points must not be followed again).
  positions.clear();
  lastPos = start;
  // Positions 0 and 1 are written next, so the renderer needs at least two. The second end only
  // previews the pointer: it is not put in `positions`, and the first AddPoint replaces it.
  if (lr->positionCount() < 2) lr->SetPositionCount(2);
  lr->SetPosition(0, Vec3(start, 0));
  lr->SetPosition(1, Vec3(p, 0));
  // The points are world coordinates, while the line is created under this object; local space
  // would shift them by the parent's transform.
  lr->useWorldSpace = true;
  lr->widthMultiplier = 0.2f;
  positions.push_back(Vec3(start, 0));
}

void DrawPhysicsLine::AddPoint(Vec2 p) {
  engine::LineRenderer* lr = lineRenderer.Get();
  if (!lr) return;
  // At 350 positions one more is accepted, making 351; from then on points are dropped.
  if (lr->positionCount() > kMaxLinePositions - 1) return;
  if (IGameUI* ui = Find<IGameUI>()) ui->InGameUI(0);
  if (SoundManager::instance) SoundManager::instance->Drawing();
  lr->widthMultiplier = 0.2f;
  lr->widthCurve = engine::AnimationCurve{{{1.0f, 1.0f}}};
  positions.push_back(Vec3(p.x, p.y, 0));
  // The renderer is rewritten from `positions`, which keeps the drawn line and the stored path the
  // same.
  lr->SetPositionCount(static_cast<int>(positions.size()));
  lr->SetPositions(positions);
}

void DrawPhysicsLine::SetMove() {
  if (GamePlayController::instance) GamePlayController::instance->SetMove();
}

// Only hides the line; `positions` keeps its points.
void DrawPhysicsLine::DisableBrushLine() {
  if (brushLine) brushLine->SetActive(false);
}

void DrawPhysicsLine::Reflect(engine::TypeBuilder<DrawPhysicsLine>& t) {
  t.Field("m_camera", &DrawPhysicsLine::m_camera)
      .Field("brushTemplates", &DrawPhysicsLine::brushTemplates)
      .Field("lineRenderer", &DrawPhysicsLine::lineRenderer)
      .Field("minGap", &DrawPhysicsLine::minGap)
      .Field("lastPos", &DrawPhysicsLine::lastPos)
      .Field("brushLine", &DrawPhysicsLine::brushLine)
      .Field("countDraw", &DrawPhysicsLine::countDraw)
      .Field("isDrawing", &DrawPhysicsLine::isDrawing)
      .Field("isNotDrawnIn", &DrawPhysicsLine::isNotDrawnIn)
      .Field("isEnded", &DrawPhysicsLine::isEnded)
      .Field("isBirdBack", &DrawPhysicsLine::isBirdBack)
      .Field("IsActive", &DrawPhysicsLine::IsActive)
      .Field("eFinish", &DrawPhysicsLine::eFinish)
      .Field("eImpact", &DrawPhysicsLine::eImpact)
      .Field("brush", &DrawPhysicsLine::brush)
      .Field("positions", &DrawPhysicsLine::positions);
  t.Op("SetMove", &DrawPhysicsLine::SetMove).Op("DisableBrushLine", &DrawPhysicsLine::DisableBrushLine);
}

SKYHOOK_REGISTER_COMPONENT(DrawPhysicsLine);

}  // namespace game
