#pragma once
// Drives a character's state animator: plays a random variant of a state's animation ("run00",
// "run01", ...), sets triggers, and switches between animation and ragdoll.
//
// 2D rendition: the animator is engine::Animator (its states named after the variants), the
// ragdoll parts are 2D bodies and colliders. While animated, the parts are kinematic and their
// colliders triggers, and leaving the ragdoll puts every part back in the pose it had at creation
// (what a skeleton's animation does to its bones); with `resetTransform` the root also stands
// upright again.
//
// At creation (there is no editor to do it) the animation table gets one entry per
// CharacterAnimationState, each named "State " + the state's name, and with `refresh` the ragdoll
// parts are collected from the children.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/characters/CharacterTypes.h"

namespace game {

class CharAnimController : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  std::vector<CharAnim> characterAnims;
  std::vector<engine::Ref<engine::Collider2D>> ragdollColliders;
  std::vector<engine::Ref<engine::Rigidbody2D>> ragdollRigids;
  engine::Ref<engine::Rigidbody2D> rootRigid;
  bool refresh = false;
  std::string CurrentAnim;
  std::string CurrentTrigger;

  engine::Animator* Animator() const { return anim.Get(); }

  void OnCreate() override;
  // The settings check: table size and names, the parts when `refresh` is set, and the parts'
  // rest poses (their poses now). Runs at creation; call it again after changing the parts.
  void ValidateSettings();

  void DisableAnimator(bool enableRagdoll);
  void SetRagdollActive(bool active, bool resetTransform);
  // A state outside the enumeration logs an error and plays nothing.
  void PlayAnim(CharacterAnimationState state, float speed, float normalizedTime, int layer,
                bool resetTransform);
  void PlayAnim(const std::string& animName, float speed, float normalizedTime, int layer,
                bool resetTransform);
  void PauseAnimAt(const std::string& animName, float time);
  void TriggerAnim(const std::string& trigger, float speed);
  bool RagdollActive() const { return ragdollActive_; }

  // "run03": the state's name in lower case and the variant in two digits.
  static std::string VariantName(CharacterAnimationState state, int variant);

  static void Reflect(engine::TypeBuilder<CharAnimController>& t);

 private:
  struct RestPose {
    engine::Ref<engine::Object> part;
    engine::Vec2 position;
    float rotation = 0;
  };
  void RememberPoses();
  std::vector<RestPose> rest_;
  bool ragdollActive_ = false;
};

}  // namespace game
