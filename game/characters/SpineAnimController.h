#pragma once
// Scene bindings' driver of a skeleton in world mode (`SkeletonData`) or interface mode
// (`animatorGraphic`, when `isGraphic`), plus the stepping that keeps the world skeleton moving
// while the game clock is stopped (`IgnoreTimescale`). Starts nothing by itself. Main thread only;
// completion handlers run inside the skeleton's per-frame update.
#include <functional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class SpineAnimController : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> SkeletonData;
  engine::Ref<engine::SkeletonGraphic> animatorGraphic;
  bool isGraphic = false;
  // The world skeleton's renderer (its sorting order); looked up on this object when first needed.
  engine::Ref<engine::SkeletonAnimation> meshRenderer;
  bool IgnoreTimescale = false;
  float deltaTime = 0.0f;       // seconds of the last paused step
  float lastRecordTime = 0.0f;  // real time (seconds since the run started) of the last paused step

  // The current animation of SkeletonData ("" without one); setting plays it (see SkeletonComponent).
  std::string CurrentAnimationName() const;
  void SetCurrentAnimationName(const std::string& name);

  // Plays `anim` on track 0 of the interface (isGraphic) or world skeleton; without `mixPrevious`
  // it cuts instead of crossfading; `delay` seconds before it starts; `onEnd` becomes the entry's
  // completion handler. Null when the skeleton is missing or has no such animation.
  engine::TrackEntry* PlayAnim(const std::string& anim, bool loop, bool mixPrevious, float delay,
                               std::function<void(engine::TrackEntry&)> onEnd = nullptr);
  // Queues on the world skeleton whatever isGraphic says.
  engine::TrackEntry* AddAnimToQueue(const std::string& anim, bool loop, float delay, float mixDuration);
  // Skin by name on the interface (isGraphic) or world skeleton; the pose is left as it is.
  void ChangeSkin(const std::string& skin);
  // Horizontal scale of the world skeleton: -1 when flipped, else 1.
  void FlipX(bool isFlip);
  engine::SkeletonAnimation* GetSkeleton() const { return SkeletonData.Get(); }
  // Clears every track of the world skeleton; with resetPose it returns to the setup pose.
  void StopAllAnimations(bool resetPose);
  // Poses the world skeleton from its animation state now, without advancing time.
  void SetUpPose();
  void SetDrawOrder(int order);
  // Time scale of the interface (isGraphic) or world skeleton.
  void SetTimeScale(float timeScale);
  // Tweens the alpha of the interface (isGraphic) or world skeleton from its current value to `to`
  // over `time` game seconds, keeping red, green and blue. Later fades do not cancel earlier ones.
  void Fade(float to, float time);

  void OnUpdate() override;

  static void Reflect(engine::TypeBuilder<SpineAnimController>& t);

 private:
  engine::SkeletonComponent* Target() const;  // interface or world skeleton per isGraphic
};

}  // namespace game
