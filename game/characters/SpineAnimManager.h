#pragma once
// The game's driver of a world skeleton (`spine`) and an interface skeleton (`skeletonGraphic`):
// plays an animation on track 0 from a given track time, chains a follow-up animation
// (`animCompleteName`) after every completion on the world skeleton, and swaps skins so the new skin
// shows at once in the running pose. Starts nothing by itself. Main thread only.
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class SpineAnimManager : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> spine;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  // Started (not looping) on track 0 of the world skeleton each time one of its animations
  // completes; empty = nothing. Set by callers right after SetSkeletonAnimation.
  std::string animCompleteName;

  // Makes `ske` the world skeleton and plays `name` on track 0, `trackTime` seconds in, without
  // blending from what played before; completions then start `animCompleteName`. A missing
  // skeleton does nothing.
  virtual void SetSkeletonAnimation(engine::SkeletonAnimation* ske, const std::string& name, bool loop,
                                    float trackTime);
  // The same on the interface skeleton, without the follow-up.
  virtual void SetSkeletonAnimationGraphic(engine::SkeletonGraphic* ske, const std::string& name, bool loop,
                                           float trackTime);
  // Skin by name on the world (resp. interface) skeleton, back to the setup pose, then posed at once
  // by the running animation.
  void SetSkeletonSkin(const std::string& name);
  void SetSkinSkeletonGraphic(const std::string& name);
  // The completion handler attached to the world skeleton's animation state.
  void AnimationStateComplete(engine::TrackEntry& entry);

  static void Reflect(engine::TypeBuilder<SpineAnimManager>& t);

 private:
  engine::AnimationState* followUpState_ = nullptr;  // where the handler fired last (for the rule)
};

}  // namespace game
