#pragma once
// The game's two cameras: the game camera that shows the level and the UI camera whose size follows
// it. When first started it fits them to the screen so that the level, authored for the 1080 x 1920
// portrait stage, always shows its full width (the scene's orthographic size times the stage ratio
// over the screen ratio, never below minOrthoSize). At a level's end EndCam glides this object (the
// camera rig) to 3 units below the goal in 0.5 s, optionally zooming to camEndSize alongside, and
// then calls back. When the frame later changes shape (a resized window or page) the cameras are
// fitted again from the scene's size.
//
// Shake plays the state "Shake" from its start on layer 0 of the Animator on `anim` when that
// object has one with such a state; otherwise it moves `anim` (the game camera's object by default)
// through a short decaying shake of its own, restarted from the start on every call.
#include "engine/base/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "game/common/Collaborators.h"
#include "game/common/Singleton.h"

namespace game {

class TransformFollow;

class CameraController : public Singleton<CameraController>, public ICameraController {
 public:
  engine::Ref<engine::Camera> GameCamera;
  engine::Ref<engine::Camera> UICamera;
  float minOrthoSize = 8;        // world units
  float minPerspectiveFOV = 35;  // degrees
  float maxPerspectiveFOV = 40;  // degrees
  engine::Ref<engine::Object> anim;
  engine::Ref<TransformFollow> followScript;
  float camEndSize = 0;  // world units; <= 0: no zoom at the end

  static constexpr float kEndSeconds = 0.5f;
  static constexpr float kEndBelowGoal = 3.0f;   // world units
  static constexpr float kShakeSeconds = 0.35f;  // our shake
  static constexpr float kShakeAmplitude = 0.25f;

  // Screen fitting for a screen of `screen` pixels (OnStart uses the frame's size), from the game
  // camera's size as the scene set it.
  void FitToScreen(engine::Vec2 screen);
  void EndCam(Callback onComplete) override;
  void Shake();
  void FollowTarget(engine::Object* target);
  void SetFollowOffset(engine::Vec3 v);
  void ChangeCameraAngle(engine::Vec3 v);

  void OnStart() override;
  void OnUpdate() override;

  static void Reflect(engine::TypeBuilder<CameraController>& t);

 private:
  bool fitted_ = false;
  float sceneSize_ = 0;    // the game camera's size before the first fit
  float fittedRatio_ = 0;  // width / height of the screen last fitted to
  int shakeTween_ = -1;
  engine::Vec2 shakeRest_;
};

}  // namespace game
