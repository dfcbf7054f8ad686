#pragma once
// What the world skeleton (SkeletonAnimation) and the interface skeleton (SkeletonGraphic) share:
// the skeleton file, start skin and animation, time scale, and the live Skeleton and AnimationState.
//
// Scene fields: skeletonDataAsset (path under assets/, e.g. "skeletons/player.json"),
// initialSkinName (default "default"), startingAnimation (empty = none), startingLoop (true),
// timeScale (1). The skeleton is built on creation (or on first use, whichever is first); a file
// that fails to load leaves the component without a skeleton (logged once per file) and every
// operation then does nothing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/DrawList.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Tween.h"

namespace engine {

class SkeletonComponent : public Component, public IColorTarget {
 public:
  std::string skeletonDataAsset;
  std::string initialSkinName = "default";
  std::string startingAnimation;
  bool startingLoop = true;
  float timeScale = 1.0f;  // multiplies every step given to Update

  // Builds the skeleton from the fields; with `overwrite` it rebuilds even when built already.
  // False when the data cannot be loaded.
  bool Initialize(bool overwrite = false);
  bool IsValid() const { return skeleton_ != nullptr; }

  // Null until a skeleton is built (the getters build it on first use).
  Skeleton* GetSkeleton();
  AnimationState* GetAnimationState();

  // The animation of track 0 ("" when none). Setting it plays that name on track 0 with
  // startingLoop, unless it is already the current one; "" clears track 0.
  std::string CurrentAnimationName();
  void SetCurrentAnimationName(std::string_view name);

  float TimeScale() const { return timeScale; }
  void SetTimeScale(float scale) { timeScale = scale; }

  // Advances the animation by dt * timeScale seconds, runs completion handlers, and poses the
  // skeleton. The engine calls it each frame from OnUpdate with the frame's step; callers may also
  // advance it themselves (for instance while the game clock is stopped).
  void Update(float dt);

  // The skeleton's colour (alpha fades the whole figure); tweens reach it through IColorTarget.
  Color GetColor() const override;
  void SetColor(Color c) override;

  // Shapes of the current pose in skeleton space, rebuilt on each call.
  const DrawList& BuildDrawList();

  void OnCreate() override { Initialize(); }

 protected:
  template <class T>
  static void ReflectCommon(TypeBuilder<T>& t) {
    t.Field("skeletonDataAsset", &T::skeletonDataAsset)
        .Field("initialSkinName", &T::initialSkinName)
        .Field("startingAnimation", &T::startingAnimation)
        .Field("startingLoop", &T::startingLoop)
        .Field("timeScale", &T::timeScale);
  }

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  DrawList drawList_;
  std::string failedAsset_;  // the asset that last failed, so it is not retried every call
};

// Registers SkeletonAnimation, SkeletonGraphic and Animator (with its enums) for scene data. Safe to
// call more than once.
void RegisterAnimComponents();

}  // namespace engine
