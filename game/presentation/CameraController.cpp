/*
 * Sizes the cameras to the screen's shape and runs the rig's moves: the glide to the goal, the
 * shake, the turn and the follow settings. OnStart makes the first fit, and OnUpdate repeats it
 * only after one has succeeded. The moves are handed to the tween engine and run on after the call
 * returns, so their callbacks hold references and check them before use.
 */
#include "game/presentation/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/render/Input.h"
#include "game/common/GlobalController.h"
#include "game/presentation/TransformFollow.h"

namespace game {

namespace {
engine::Vec2 FrameSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}
}  // namespace

void CameraController::OnStart() {
  if (IsDuplicate()) return;
  FitToScreen(FrameSize());
}

void CameraController::OnUpdate() {
  // The frame changed shape (a resized window, a phone's address bar): fit again.
  if (!fitted_) return;
  const engine::Vec2 screen = FrameSize();
  // Compares shape, not size: going from 1080 x 1920 to 540 x 960 needs no new fit. A zero height
  // gives infinity, which FitToScreen refuses, or NaN, which fails this comparison.
  if (std::fabs(screen.x / screen.y - fittedRatio_) > 1e-4f) FitToScreen(screen);
}

void CameraController::FitToScreen(engine::Vec2 screen) {
  engine::Camera* game = GameCamera.Get();
  if (!game || screen.x <= 0 || screen.y <= 0) return;
  // Taken once, before the size is first overwritten; reading it again on a later fit would scale
  // an already scaled value.
  if (!fitted_) sceneSize_ = game->orthographicSize;
  fitted_ = true;
  const engine::Vec2 stage = GlobalController::FixedStageResolution;
  const float stageRatio = stage.x / stage.y;
  const float displayRatio = screen.x / screen.y;
  game->fieldOfView = stageRatio < displayRatio ? minPerspectiveFOV : maxPerspectiveFOV;
  const float screenRatio = screen.x / screen.y;
  fittedRatio_ = screenRatio;
  // With a scene size of 10, a 1080 x 2400 screen (0.45 against the stage's 0.5625) gives 12.5. A
  // 1920 x 1080 screen gives about 3.16, which the default minimum raises to 8.
  game->orthographicSize = sceneSize_ * (stageRatio / screenRatio);
  if (game->orthographicSize < minOrthoSize) game->orthographicSize = minOrthoSize;
  if (UICamera) UICamera->orthographicSize = game->orthographicSize;
}

void CameraController::EndCam(Callback onComplete) {
  IGamePlay* gp = Find<IGamePlay>();
  const std::optional<engine::Vec2> goal = gp ? gp->GoalPosition() : std::nullopt;
  if (!goal) {
    // No goal to glide to: the caller still gets its completion.
    if (onComplete) onComplete();
    return;
  }
  const engine::Vec2 g = *goal;
  // Completion hangs on the move alone, so the caller is called back whether or not a zoom runs
  // beside it.
  engine::Tweens::MoveLocal(GetObject(), {g.x, g.y - kEndBelowGoal}, kEndSeconds).SetOnComplete([onComplete] {
    if (onComplete) onComplete();
  });
  if (camEndSize > 0 && GameCamera) {
    engine::Ref<engine::Camera> cam = GameCamera;
    engine::Tweens::Value(GetObject(), cam->orthographicSize, camEndSize, kEndSeconds, [cam](float v) {
      if (cam) cam->orthographicSize = v;
    });
  }
}

void CameraController::Shake() {
  engine::Object* target = anim ? anim.Get() : (GameCamera ? GameCamera->GetObject() : nullptr);
  if (!target) return;
  if (auto* animator = target->GetComponent<engine::Animator>(); animator && animator->FindState("Shake")) {
    animator->Play("Shake", 0, 0.0f);
    return;
  }
  engine::Tweens::Cancel(shakeTween_, true);  // back to the rest pose first
  // Read only after the cancel above; otherwise an offset from the middle of a shake would become
  // the new rest and the object would drift with repeated calls.
  shakeRest_ = target->transform.LocalPosition();
  engine::Ref<engine::Object> ref(target);
  const engine::Vec2 rest = shakeRest_;
  shakeTween_ = engine::Tweens::Value(
                    target, 1, 0, kShakeSeconds,
                    [ref, rest](float fade) {
                      if (!ref) return;
                      const float a = kShakeAmplitude * fade;
                      // Each offset is added to the fixed rest position, not the current one, so
                      // offsets do not add up. At fade 0.5 each axis strays by at most 0.125.
                      ref->transform.SetLocalPosition(
                          rest + engine::Vec2{engine::Random::Range(-a, a), engine::Random::Range(-a, a)});
                    })
                    .SetOnComplete([ref, rest] {
                      if (ref) ref->transform.SetLocalPosition(rest);
                    })
                    .Id();
}

void CameraController::FollowTarget(engine::Object* target) {
  if (followScript) followScript->Target.Reset(target);
}

void CameraController::SetFollowOffset(engine::Vec3 v) {
  if (followScript) followScript->Offset = v;
}

void CameraController::ChangeCameraAngle(engine::Vec3 v) {
  // A 2D rig turns about z only; x and y are kept for scene data.
  engine::Tweens::RotateLocal(GetObject(), v.z, 0.5f);
}

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
  using C = CameraController;
  t.Field("GameCamera", &C::GameCamera)
      .Field("UICamera", &C::UICamera)
      .Field("minOrthoSize", &C::minOrthoSize)
      .Field("minPerspectiveFOV", &C::minPerspectiveFOV)
      .Field("maxPerspectiveFOV", &C::maxPerspectiveFOV)
      .Field("anim", &C::anim)
      .Field("followScript", &C::followScript)
      .Field("camEndSize", &C::camEndSize);
  t.Op("Shake", &C::Shake);
}

SKYHOOK_REGISTER_COMPONENT(CameraController);

}  // namespace game
