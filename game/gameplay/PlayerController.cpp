/*
 * Runs the level's character from its idle pose through the drop and back to the start. Starting
 * up ties the ragdoll to the anchor and leaves it hidden behind the animated figure; outside
 * callers then switch between the two forms and set triggers, gravity and joints. Two flags carry
 * work across physics steps: `limbsPending_` keeps the gradual solidifying of limbs going, and
 * `isBack` keeps the walk back going until arrival clears it. The body, collider and joint lists
 * are matched by index, so a missing entry must stay as an empty slot rather than be removed.
 */
#include "game/gameplay/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Trig.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/characters/RepositoryController.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/LevelLookup.h"
#include "game/gameplay/MoveOnLine.h"

namespace game {

using engine::Vec2;

std::string ToString(Emotions e) {
  // Indexed by the enum's value, so the order here has to follow Emotions, and the bound 10 below
  // has to move with the list: Crying_2 is 9 and reads names[9]. SetEmotions matches these strings
  // against `lsEmotions`.
  static const char* const names[] = {"Normal",  "Cross", "Irritated", "Worried",  "Thinking", "Excited",
                                      "Envious", "Angry", "Crying_1",  "Crying_2", "Dead"};
  const int i = static_cast<int>(e);
  return i >= 0 && i <= 10 ? names[i] : "";
}

std::string AnimationNameOf(AnimName a) {
  switch (a) {
    case AnimName::sung_suong:
      return "Happy";
    case AnimName::buon_te:
      return "Pee";
    case AnimName::so_hai:
      return "Scared";
    case AnimName::them_muon:
      return "Desire";
    case AnimName::tuc_gian:
      return "Angry";
    case AnimName::khat_nuoc:
      return "Thirsty";
    // binh_thuong has no case of its own and lands here.
    default:
      return "Idle";
  }
}

std::string HatSkinOf(int position) {
  static const char* const skins[] = {"Hat_Cat",    "Hat_Elf",     "Hat_Royal", "Hat_Toilet",
                                      "Hat_Banana", "Hat_Fighter", "Hat_Witch", "Hat_Spider"};
  // The literal 8 must match the length of the table. Position 2 gives "Hat_Royal"; -1 and 8 both
  // give "default".
  return position >= 0 && position < 8 ? skins[position] : "default";
}

void PlayerController::OnCreate() {
  instance.Reset(this);
}

void PlayerController::OnDestroy() {
  // Cleared only while it still points here, so destroying an old player after a new one was
  // created does not wipe the new one's reference.
  if (instance.Get() == this) instance.Reset();
}

void PlayerController::OnStart() {
  // The parts of one ragdoll never push each other; the hinge joints alone hold them together.
  for (size_t i = 0; i < colliders.size(); ++i)
    for (size_t j = i + 1; j < colliders.size(); ++j)
      if (colliders[i] && colliders[j])
        engine::Physics2D::IgnoreCollision(colliders[i].Get(), colliders[j].Get());
  // The player and the anchor are separate templates, so the fixed joints cannot name the anchor's
  // body in data: a joint left unconnected hangs from the level's anchor.
  GamePlayController* gp = GamePlayController::instance.Get();
  MoveOnLine* a = gp ? gp->Anchor() : FindInLevel<MoveOnLine>(*this);
  if (engine::Rigidbody2D* body = a ? a->Body() : nullptr)
    for (auto& j : physicJoint2Ds)
      if (j && !j->connectedBody) j->connectedBody.Reset(body);
  // Hinges off, bodies at scale 0 and figure shown; kinematic keeps gravity from pulling the
  // hidden bodies away before the first stroke.
  RagdollControl(false, true, engine::RigidbodyType2D::Kinematic);
  SetEmotions(true);
  SetAnimations();
}

// The two flags are independent: nothing here forces exactly one form to be visible, so callers
// must pass opposite values. Fixed joints and trigger flags are left as they are. The hat is
// looked up again on each switch.
void PlayerController::RagdollControl(bool isRagdoll, bool isAnim, engine::RigidbodyType2D type) {
  for (auto& b : rigidbody2Ds)
    if (b) b->SetBodyType(type);
  for (auto& h : physicHingeJoint2D)
    if (h) h->SetEnabled(isRagdoll);
  SetPhysicBody(isRagdoll, isAnim);
  SetHat(spineStickman.Get());
}

void PlayerController::SetPhysicBody(bool a, bool f) {
  const float s = a ? 1.0f : 0.0f;
  // The bodies are hidden by scale alone and their objects stay active, while the figure is
  // switched by activation.
  for (auto& b : rigidbody2Ds)
    if (b) b->transform().SetLocalScale({s, s});
  if (spineStickman) spineStickman->object().SetActive(f);
}

// `isCollider` is written straight to isTrigger, so true makes the parts pass through things and
// false makes them solid. Unlike SetFourLimbsColider it covers the core too.
void PlayerController::ColliderControl(bool isCollider, engine::RigidbodyType2D type) {
  limbsPending_ = false;
  for (auto& b : rigidbody2Ds)
    if (b) b->SetBodyType(type);
  for (auto& c : colliders)
    if (c) c->isTrigger = isCollider;
}

void PlayerController::SetFourLimbsColider(bool b) {
  limbsPending_ = false;
  for (size_t i = 2; i < colliders.size(); ++i)
    if (colliders[i]) colliders[i]->isTrigger = b;
}

// Only arms the work, which OnFixedUpdate then does step by step. The rest count starts over, so a
// core that is already still must stay so for another 10 steps before easing begins.
void PlayerController::SolidifyLimbsWhenClear() {
  limbsPending_ = true;
  easing_ = false;
  restSteps_ = 0;
}

void PlayerController::SolidifyClearLimbs() {
  bool waiting = false;
  // Once the core has settled, a limb still deep in something is eased out of it along the
  // contact's normal (turning about its hinge) and turns solid when clear. Made solid in place it
  // would be thrown out by the solver, tearing it from the body.
  float fastest = 0;
  for (size_t i = 0; i < 2 && i < rigidbody2Ds.size(); ++i)
    if (rigidbody2Ds[i]) fastest = std::max(fastest, rigidbody2Ds[i]->Velocity().Length());
  // The steps must be consecutive: nine slow ones followed by one at 0.06 units per second put the
  // count back to 0.
  restSteps_ = fastest < kSettledSpeed ? restSteps_ + 1 : 0;
  // Stays on once set, even if the core moves again, until SolidifyLimbsWhenClear is called anew.
  if (restSteps_ >= kSettledSteps) easing_ = true;
  for (size_t i = 2; i < colliders.size(); ++i) {
    engine::Collider2D* limb = colliders[i].Get();
    if (!limb || !limb->isTrigger) continue;
    const int layer = limb->GetObject()->Layer();
    const engine::ColliderOverlap2D* deepest = nullptr;
    const std::vector<engine::ColliderOverlap2D> overlaps = engine::Physics2D::OverlapColliderAll(*limb);
    for (const engine::ColliderOverlap2D& o : overlaps) {
      engine::Collider2D* other = o.collider;
      // Overlaps that cannot push the limb are passed over: shallow ones, triggers, ignored layers
      // and ignored pairs. The last covers the ragdoll's own parts, which OnStart paired off.
      if (o.depth <= kGentleDepth || other->isTrigger || engine::Physics2D::GetIgnoreCollision(limb, other) ||
          engine::Physics2D::GetIgnoreLayerCollision(layer, other->GetObject()->Layer()))
        continue;
      // Points into `overlaps`, which therefore must not change while `deepest` is in use.
      if (!deepest || o.depth > deepest->depth) deepest = &o;
    }
    if (!deepest) {
      limb->isTrigger = false;
      continue;
    }
    waiting = true;
    engine::Rigidbody2D* body = i < rigidbody2Ds.size() ? rigidbody2Ds[i].Get() : nullptr;
    if (!easing_ || !body) continue;
    const Vec2 away = deepest->away;
    const Vec2 v = body->Velocity();
    // `along` is the speed the limb already has out of the contact. A depth of 0.1 asks for 0.5
    // units per second, and from 0.4 on the cap of 2 holds. With `along` at 0.2 and `want` at 0.5,
    // 0.3 is added; sideways motion is kept, and a limb leaving faster is not slowed.
    const float along = Vec2::Dot(v, away), want = std::min(kEaseSpeed, deepest->depth * kEaseRate);
    if (along < want) body->SetVelocity(v + away * (want - along));
  }
  // With no limb left waiting, the pass switches itself off.
  limbsPending_ = waiting;
}

void PlayerController::SetGravityBody(float g) {
  if (rigidbody2Ds.size() > 1 && rigidbody2Ds[1]) rigidbody2Ds[1]->SetGravityScale(g);
}

// Disabling lets the character go but keeps each connectedBody, so enabling again hangs it from
// the same body.
void PlayerController::ControllAnchor(bool con) {
  for (auto& j : physicJoint2Ds)
    if (j) j->SetEnabled(con);
}

// Replaces the body on every joint present, whereas OnStart fills only those left unconnected.
void PlayerController::SetAnchor(engine::Rigidbody2D* body) {
  ControllAnchor(true);
  for (auto& j : physicJoint2Ds)
    if (j) j->connectedBody.Reset(body);
}

void PlayerController::ResetPlayerVelocity() {
  if (!rigid) return;
  rigid->SetVelocity({0, 0});
  rigid->SetAngularVelocity(0);
}

void PlayerController::DisablePlayer() {
  object().SetActive(false);
}

// The loss face does not change `emotions`, so a later call with true brings the chosen face back.
// If no entry matches, the current picture stays.
void PlayerController::SetEmotions(bool isAlive) {
  if (!face) return;
  if (!isAlive) {
    for (const Emotion& e : lsEmotions)
      if (e.Name == "Dead") {
        face->sprite = e.sprite;
        return;
      }
    return;
  }
  const std::string name = ToString(emotions);
  for (const Emotion& e : lsEmotions)
    if (e.Name == name) face->sprite = e.sprite;
}

void PlayerController::SetAnimations() {
  if (!spineStickman) return;
  const std::string name = AnimationNameOf(animName);
  spineStickman->SetSkeletonAnimation(spineStickman->spine.Get(), name, true, 0);
  spineStickman->animCompleteName = name;
}

// One position drives `lsHats`, `figureHats` and the skin, so all three must share the same order.
// A position outside the lists hides every hat object.
void PlayerController::SetHat(SpineAnimManager* target) {
  const int a = RepositoryController::ChosenPosition(ItemType::Helmet);
  for (size_t i = 0; i < lsHats.size(); ++i)
    if (lsHats[i]) lsHats[i]->SetActive(static_cast<int>(i) == a);
  for (size_t i = 0; i < figureHats.size(); ++i)
    if (figureHats[i]) figureHats[i]->SetActive(static_cast<int>(i) == a);
  if (target) target->SetSkeletonSkin(HatSkinOf(a));
}

void PlayerController::OnFixedUpdate() {
  if (limbsPending_) SolidifyClearLimbs();
  if (isBack) MoveBack();
}

void PlayerController::OnLateUpdate() {
  // The figure has posed its skeleton in the frame step; its hat follows the head bone.
  engine::Object* pivot = figureHatPivot.Get();
  if (!pivot || !pivot->ActiveInHierarchy() || !spineStickman || !spineStickman->spine) return;
  engine::Skeleton* skeleton = spineStickman->spine->GetSkeleton();
  const engine::Bone* head = skeleton ? skeleton->FindBone("head") : nullptr;
  if (!head) return;
  // The bone's x axis is (a, c) and its y axis (b, d); their lengths are the scales. With a = 0
  // and c = 2, sx is 2 and the angle below is 90 degrees.
  const float sx = std::sqrt(head->a * head->a + head->c * head->c);
  const float sy = std::sqrt(head->b * head->b + head->d * head->d);
  pivot->transform.SetLocalPosition({head->worldX, head->worldY});
  pivot->transform.SetLocalRotation(engine::Atan2(head->c, head->a) * 57.29578f);
  // A negative determinant means the bone is mirrored, which rotation cannot express, so y is
  // flipped. For a = -1, d = 1 and b = c = 0, the angle is 180 degrees and the y scale -1, which
  // together mirror x only.
  pivot->transform.SetLocalScale({sx, head->a * head->d - head->b * head->c < 0 ? -sy : sy});
}

// One physics step of the walk back. Without a gameplay controller there is no start point, so
// nothing moves and `isBack` stays set for the next step.
void PlayerController::MoveBack() {
  GamePlayController* gp = GamePlayController::instance.Get();
  if (!gp) return;
  const float s = speed * engine::Time::fixedDeltaTime();
  const Vec2 S = gp->StartPoint();
  auto stepTowards = [s](Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float len = d.Length();
    // Lands exactly on the target instead of overshooting: with s = 0.4, a distance of 2 is cut to
    // 0.4, while 0.3 goes straight to the target. The zero test also keeps the division defined.
    return len <= s || len == 0.0f ? to : from + d * (s / len);
  };
  bool arrived = false;
  for (size_t i = 0; i < 2 && i < physicJoint2Ds.size() && i < physicJointRigids.size(); ++i) {
    if (!physicJoint2Ds[i] || !physicJointRigids[i]) continue;
    const Vec2 at = physicJoint2Ds[i]->transform().Position();
    // Measured before this step's move, and either of the first two joints being near is enough.
    if (Vec2::Distance(at, S) < 1.0f) arrived = true;
    physicJointRigids[i]->MovePosition(stepTowards(at, S));
  }
  if (arrived) {
    // Also ends a pending limb pass, so no limb is still waiting to turn solid when the character
    // hangs again.
    ColliderControl(false, engine::RigidbodyType2D::Dynamic);
    isBack = false;
    ControllAnchor(true);
    if (DrawPhysicsLine::instance) DrawPhysicsLine::instance->countDraw = 0;
    gp->SetSpeechBall(true);
  }
  if (rigid) rigid->MovePosition(stepTowards(transform().Position(), S));
}

void PlayerController::RefreshDerivedLists() {
  physicJointRigids.clear();
  // An empty joint still adds an empty slot, because MoveBack pairs both lists by index; the
  // colliders below keep step with the bodies for SolidifyClearLimbs in the same way.
  for (auto& j : physicJoint2Ds) physicJointRigids.emplace_back(j ? j->AttachedRigidbody() : nullptr);
  colliders.clear();
  for (auto& b : rigidbody2Ds) colliders.emplace_back(b ? b->GetComponent<engine::Collider2D>() : nullptr);
  refresh = false;
}

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
  // Reflection finds a field by its string, as HintLine does with `points`, so renaming a member
  // should leave its string alone.
  t.Field("physicJoint2Ds", &PlayerController::physicJoint2Ds)
      .Field("isBack", &PlayerController::isBack)
      .Field("rigid", &PlayerController::rigid)
      .Field("face", &PlayerController::face)
      .Field("spineStickman", &PlayerController::spineStickman)
      .Field("rigidbody2Ds", &PlayerController::rigidbody2Ds)
      .Field("colliders", &PlayerController::colliders)
      .Field("physicHingeJoint2D", &PlayerController::physicHingeJoint2D)
      .Field("lsEmotions", &PlayerController::lsEmotions)
      .Field("lsHats", &PlayerController::lsHats)
      .Field("figureHatPivot", &PlayerController::figureHatPivot)
      .Field("figureHats", &PlayerController::figureHats)
      .Field("physicJointRigids", &PlayerController::physicJointRigids)
      .Field("speed", &PlayerController::speed)
      .Field("refresh", &PlayerController::refresh)
      .Field("emotions", &PlayerController::emotions)
      .Field("animName", &PlayerController::animName);
  t.Op("ResetPlayerVelocity", &PlayerController::ResetPlayerVelocity)
      .Op("DisablePlayer", &PlayerController::DisablePlayer)
      .Op("SetEmotions", &PlayerController::SetEmotions)
      .Op("SetAnimations", &PlayerController::SetAnimations)
      .Op("SetFourLimbsColider", &PlayerController::SetFourLimbsColider)
      .Op("SetGravityBody", &PlayerController::SetGravityBody)
      .Op("ControllAnchor", &PlayerController::ControllAnchor);
}

namespace {
// The value only serves to run the registration during static initialization. A new enumerator
// needs an entry here as well as in ToString or AnimationNameOf.
const bool registeredEnums = [] {
  engine::RegisterEnum<Emotions>({{"Normal", Emotions::Normal},
                                  {"Cross", Emotions::Cross},
                                  {"Irritated", Emotions::Irritated},
                                  {"Worried", Emotions::Worried},
                                  {"Thinking", Emotions::Thinking},
                                  {"Excited", Emotions::Excited},
                                  {"Envious", Emotions::Envious},
                                  {"Angry", Emotions::Angry},
                                  {"Crying_1", Emotions::Crying_1},
                                  {"Crying_2", Emotions::Crying_2},
                                  {"Dead", Emotions::Dead}});
  // These are the enumerators' own names, not the animation names: sung_suong is registered as
  // "sung_suong" but plays "Happy".
  engine::RegisterEnum<AnimName>({{"binh_thuong", AnimName::binh_thuong},
                                  {"sung_suong", AnimName::sung_suong},
                                  {"buon_te", AnimName::buon_te},
                                  {"so_hai", AnimName::so_hai},
                                  {"them_muon", AnimName::them_muon},
                                  {"tuc_gian", AnimName::tuc_gian},
                                  {"khat_nuoc", AnimName::khat_nuoc}});
  return true;
}();
}  // namespace

SKYHOOK_REGISTER_COMPONENT(PlayerController);

}  // namespace game
