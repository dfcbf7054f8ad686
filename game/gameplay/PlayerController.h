#pragma once
// The level's character, in two forms switched against each other: the animated figure that idles
// at the start, and the ragdoll of 2D bodies linked by hinge joints that hangs from the anchor by
// fixed joints. `rigidbody2Ds` and `colliders` are parallel lists: entries 0 and 1 are the core
// (tag "Player"), every later entry a limb (tag "FourLimbs"). Before the first stroke the ragdoll's
// bodies are kinematic and shrunk to scale 0; the drawer's first accepted press makes them dynamic
// at scale 1 and hides the figure. The face picture comes from `lsEmotions` by name ("Dead" on a
// loss) and the hat chosen in the store ("OnUse" + "Helmet") shows on both forms.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/characters/SpineAnimManager.h"
#include "game/common/ClassWide.h"

namespace game {

enum class Emotions {
  Normal = 0,
  Cross = 1,
  Irritated = 2,
  Worried = 3,
  Thinking = 4,
  Excited = 5,
  Envious = 6,
  Angry = 7,
  Crying_1 = 8,
  Crying_2 = 9,
  Dead = 10,
};
enum class AnimName {
  binh_thuong = 0,
  sung_suong = 1,
  buon_te = 2,
  so_hai = 3,
  them_muon = 4,
  tuc_gian = 5,
  khat_nuoc = 6
};

// The enumerator's name ("Normal" ... "Dead"); "" outside the list.
std::string ToString(Emotions e);
// The idle animation of a value ("Idle", "Happy", "Pee", ...); any other value gives "Idle".
std::string AnimationNameOf(AnimName a);
// The figure's hat skin for a position in the store's hat list; any other position "default".
std::string HatSkinOf(int position);

struct Emotion {
  std::string Name;
  std::string sprite;  // face picture asset path
  static void Reflect(engine::StructBuilder<Emotion>& s) {
    s.Field("Name", &Emotion::Name).Field("sprite", &Emotion::sprite);
  }
};

class PlayerController : public engine::Component {
 public:
  GAME_CLASS_WIDE(engine::Ref<PlayerController>, instance);

  std::vector<engine::Ref<engine::FixedJoint2D>> physicJoint2Ds;
  bool isBack = false;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::SpriteRenderer> face;
  engine::Ref<SpineAnimManager> spineStickman;
  std::vector<engine::Ref<engine::Rigidbody2D>> rigidbody2Ds;
  std::vector<engine::Ref<engine::Collider2D>> colliders;
  std::vector<engine::Ref<engine::HingeJoint2D>> physicHingeJoint2D;
  std::vector<Emotion> lsEmotions;
  std::vector<engine::Ref<engine::Object>> lsHats;
  // The figure's hats, drawn over the anchor's looks like the ragdoll's: one object per hat in the
  // order of lsHats under `figureHatPivot`, which follows the figure's head bone each frame.
  engine::Ref<engine::Object> figureHatPivot;
  std::vector<engine::Ref<engine::Object>> figureHats;
  std::vector<engine::Ref<engine::Rigidbody2D>> physicJointRigids;
  float speed = 20.0f;  // world units per second of the walk back
  bool refresh = false;
  Emotions emotions = Emotions::Normal;
  AnimName animName = AnimName::binh_thuong;

  void RagdollControl(bool isRagdoll, bool isAnim, engine::RigidbodyType2D type);
  void SetPhysicBody(bool a, bool f);
  void ColliderControl(bool isCollider, engine::RigidbodyType2D type);
  void SetFourLimbsColider(bool b);
  // Called when the path ends and on a loss, so that the fallen character lies on its limbs
  // instead of sinking them into the ground: the limbs turn solid one by one, each as soon as
  // nothing solid it would collide with reaches deeper than kGentleDepth into it (a limb dragged
  // through the terrain is not thrown out of it, which would fling the character or tear the limb
  // off). Once the core has been still for kSettledSteps, a limb still stuck is eased out along the
  // contact's normal (at most kEaseSpeed, kEaseRate times its depth per second) until it is clear.
  // Checked before every physics step; SetFourLimbsColider and ColliderControl set the limbs at
  // once and end it.
  void SolidifyLimbsWhenClear();
  void SetGravityBody(float g);
  void ControllAnchor(bool con);
  void SetAnchor(engine::Rigidbody2D* body);
  void ResetPlayerVelocity();
  void DisablePlayer();
  void SetEmotions(bool isAlive);
  void SetAnimations();
  void SetHat(SpineAnimManager* target);
  void MoveBack();
  // Rebuilds physicJointRigids and colliders from physicJoint2Ds and rigidbody2Ds (authoring).
  void RefreshDerivedLists();

  void OnCreate() override;
  void OnStart() override;
  void OnFixedUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;
  static void Reflect(engine::TypeBuilder<PlayerController>& t);

 private:
  void SolidifyClearLimbs();
  static constexpr float kSettledSpeed = 0.05f;  // world units per second of the core
  static constexpr int kSettledSteps = 10;       // physics steps the core stays that slow
  static constexpr float kGentleDepth = 0.05f;   // an overlap the solver undoes without a jolt
  static constexpr float kEaseSpeed = 2.0f;      // world units per second
  static constexpr float kEaseRate = 5.0f;       // per second
  bool limbsPending_ = false;                    // SolidifyLimbsWhenClear is under way
  bool easing_ = false;                          // the core has settled: stuck limbs are eased out
  int restSteps_ = 0;
};

}  // namespace game
