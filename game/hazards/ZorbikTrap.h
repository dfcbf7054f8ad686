#pragma once
// A creature that attacks once and then idles: when the character's core enters its range (a
// trigger on this object) it starts "Attack" on its figure the first time (`isAtack`) and turns to
// face the character as TarvoTrap does (mirrored once, never back). Whenever an animation of the
// figure completes it plays "Toilet_Idle", looping.
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ContactHandler.h"
#include "game/characters/SpineAnimController.h"

namespace game {

class ZorbikTrap : public engine::Component, public engine::ContactHandler {
 public:
  engine::Ref<SpineAnimController> spine;
  bool isAtack = false;

  // Makes `skeleton` the controller's skeleton and plays `name` on track 0 without blending, from
  // `trackTime`, with this creature's completion handler on the skeleton.
  virtual void SetSkeletonAnimation(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop,
                                    float trackTime);
  void OnTriggerEnter(engine::Collider2D& other) override;

  static void Reflect(engine::TypeBuilder<ZorbikTrap>& t);

 private:
  void AnimationComplete();
  bool turned_ = false;
};

}  // namespace game
