// The walking-character kit: jump speed, animation variants and the table, the ragdoll switch,
// the state table on real ground, facing, skins and headsets.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/gfx/Display.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/characters/CharAnimController.h"
#include "game/characters/CharacterLiveAssetController.h"
#include "game/characters/HyperCharacter.h"

namespace {

using engine::Object;
using engine::Vec2;
using game::CharacterAnimationState;
using game::CharacterState;

// The expected speeds follow from sqrt(2 * |gravity| * 1.5 * height): for height 1 that is
// sqrt(29.43) = 5.4249, and for height 2 sqrt(58.86) = 7.6720. A zero or negative height, or
// gravity that points up, has to give 0 rather than the NaN a bare square root of a negative
// number would produce.
TEST(CharacterMaths, JumpSpeed) {
  struct Case {
    float height, gravity, speed;
  };
  for (const Case& c : {Case{1, -9.81f, 5.4249f}, Case{2, -9.81f, 7.6720f}, Case{0, -9.81f, 0},
                        Case{1, 9.81f, 0}, Case{-1, -9.81f, 0}})
    EXPECT_NEAR(game::Character::JumpSpeed(c.height, c.gravity), c.speed, 1e-3f)
        << c.height << " " << c.gravity;
}

// A variant name is the state name in lower case plus the number padded to two digits, so IdleSad
// with 1 becomes "idlesad01". The animator states built in the fixture below are found under
// exactly these names.
TEST(CharacterMaths, VariantNames) {
  EXPECT_EQ(game::CharAnimController::VariantName(CharacterAnimationState::Idle, 0), "idle00");
  EXPECT_EQ(game::CharAnimController::VariantName(CharacterAnimationState::Run, 3), "run03");
  EXPECT_EQ(game::CharAnimController::VariantName(CharacterAnimationState::IdleSad, 1), "idlesad01");
}

// Builds a hero by hand: a kinematic body with a mover on the parent, and a child model holding
// the animator, the event relay and a one-part ragdoll. Components are added first and wired
// afterwards, so the controller's settings have to be validated again before the first frame and
// the character's own SetUp.
class CharacterKit : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = std::make_unique<engine::Engine>();
    engine::AppOptions options;
    options.headless = true;
    options.noRender = true;
    engine::AddEngineModules(*eng, nullptr, options);
    engine::Random::Seed(7);
    Object* ground = Object::Create("Ground");
    // A centre at -1 with a box height of 2 puts the top of the ground at y = 0, the level the
    // landing checks rely on.
    ground->transform.SetPosition({0, -1});
    ground->AddComponent<engine::BoxCollider2D>()->size = {40, 2};

    hero = Object::Create("Hero");
    // With a foot offset of 1 the feet start at 0.5, so the hero hangs above the ground and must
    // come down before any test of grounded behaviour.
    hero->transform.SetPosition({0, 1.5f});
    hero->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    mover = hero->AddComponent<game::KinematicMover2D>();
    mover->footOffset = 1;
    model = Object::Create("Model", hero);
    animator = model->AddComponent<engine::Animator>();
    // Three run clips but a single idle and jump clip: the variant test needs run00 to run02 to
    // exist, while the others have only variant 0 to fall on.
    for (const char* name : {"idle00", "run00", "run01", "run02", "jump00"}) {
      engine::AnimatorState s;
      s.name = name;
      s.length = 0.5f;
      s.loop = true;
      animator->states.push_back(s);
    }
    // "Grounded" starts out true and "Wave" is a trigger that starts unset; the trigger test
    // depends on that difference.
    animator->parameters = {{"Grounded", engine::AnimatorParameterType::Bool, true},
                            {"Wave", engine::AnimatorParameterType::Trigger}};
    relay = model->AddComponent<game::AnimationEventController>();
    Object* torso = Object::Create("Torso", model);
    torso->transform.SetLocalPosition({0, 0.2f});
    torsoBody = torso->AddComponent<engine::Rigidbody2D>();
    torsoCollider = torso->AddComponent<engine::BoxCollider2D>();
    anim = model->AddComponent<game::CharAnimController>();
    anim->anim.Reset(animator);
    anim->refresh = true;
    anim->rootRigid.Reset(torsoBody);
    character = hero->AddComponent<game::HyperCharacter>();
    character->controller.Reset(mover);
    character->anim.Reset(anim);
    character->animEvents.emplace_back(relay);
    anim->ValidateSettings();  // the fields above were set after creation
    Frame();
    character->SetUp(0, 0);
  }
  void Frame() { eng->RunFrame(1.0f / 60); }
  std::unique_ptr<engine::Engine> eng;
  Object* hero = nullptr;
  Object* model = nullptr;
  game::KinematicMover2D* mover = nullptr;
  engine::Animator* animator = nullptr;
  game::AnimationEventController* relay = nullptr;
  engine::Rigidbody2D* torsoBody = nullptr;
  engine::BoxCollider2D* torsoCollider = nullptr;
  game::CharAnimController* anim = nullptr;
  game::HyperCharacter* character = nullptr;
};

// The table has one entry for each animation state, in enumeration order, so a state's number is
// its index: 0 is Idle, 4 is IdleSad and 9 is Jump. Inserting a state in the middle would shift
// the entries behind it.
TEST_F(CharacterKit, TableIsSizedToTheEnumerationAtCreation) {
  ASSERT_EQ(anim->characterAnims.size(), 10u);
  EXPECT_EQ(anim->characterAnims[0].Name, "State Idle");
  EXPECT_EQ(anim->characterAnims[4].Name, "State IdleSad");
  EXPECT_EQ(anim->characterAnims[9].Name, "State Jump");
  anim->PlayAnim(CharacterAnimationState::Jump, 1, 0, 0, false);  // the last entry, no editor needed
  EXPECT_EQ(anim->CurrentAnim, "jump00");
  EXPECT_TRUE(animator->IsPlaying("jump00"));
}

TEST_F(CharacterKit, RunVariantsAreDrawnFromTheTable) {
  // Entry 1 belongs to Run. With 60 draws the chance of missing one of three equally likely
  // variants is about 3 * (2/3)^60, which is negligible, and the fixed seed makes the sequence
  // repeatable.
  anim->characterAnims[1].NumAnims = 3;
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    anim->PlayAnim(CharacterAnimationState::Run, 1.5f, 0, 0, false);
    seen.insert(anim->CurrentAnim);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"run00", "run01", "run02"}));
  EXPECT_EQ(animator->Speed(), 1.5f);
  // A count of zero leaves nothing to draw from, and the result must still be a playable name,
  // variant 0.
  anim->characterAnims[1].NumAnims = 0;
  anim->PlayAnim(CharacterAnimationState::Run, 1, 0, 0, false);
  EXPECT_EQ(anim->CurrentAnim, "run00");
}

// A trigger whose name belongs to a bool that is already true is not recorded as pending, yet its
// speed still reaches the animator. A real trigger is remembered in CurrentTrigger until the next
// PlayAnim clears both the name and the animator's flag.
TEST_F(CharacterKit, TriggersRespectTheSameNamedBool) {
  anim->TriggerAnim("Grounded", 2);  // a bool that is true: only the speed changes
  EXPECT_EQ(anim->CurrentTrigger, "");
  EXPECT_EQ(animator->Speed(), 2);
  anim->TriggerAnim("Wave", 1);
  EXPECT_EQ(anim->CurrentTrigger, "Wave");
  EXPECT_TRUE(animator->GetBool("Wave"));
  anim->PlayAnim(CharacterAnimationState::Idle, 1, 0, 0, false);  // resets the pending trigger
  EXPECT_FALSE(animator->GetBool("Wave"));
  EXPECT_EQ(anim->CurrentTrigger, "");
}

// Follows one ragdoll part through the whole switch: a kinematic trigger while animated, a dynamic
// solid body while limp, then back again with its starting pose restored.
TEST_F(CharacterKit, RagdollSwitchFlagsAndPose) {
  // Collected at creation and made kinematic triggers.
  ASSERT_EQ(anim->ragdollRigids.size(), 1u);
  EXPECT_EQ(torsoBody->bodyType, engine::RigidbodyType2D::Kinematic);
  EXPECT_TRUE(torsoCollider->isTrigger);

  anim->DisableAnimator(true);
  EXPECT_FALSE(animator->Enabled());
  EXPECT_TRUE(anim->RagdollActive());
  EXPECT_EQ(torsoBody->bodyType, engine::RigidbodyType2D::Dynamic);
  EXPECT_FALSE(torsoCollider->isTrigger);
  // Half a second of simulation. The torso started at a local height of 0.2, so dropping below 0.1
  // shows that physics moves it relative to the model.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_LT(torsoBody->transform().LocalPosition().y, 0.1f);  // it fell

  // The turn is set by hand so that the final rotation check has something to undo; the fall alone
  // need not rotate the torso.
  torsoBody->transform().SetLocalRotation(50);
  // The last argument is what brings the animator back; the other tests pass false there. Both the
  // local position and the local rotation must return to the values the torso was created with.
  anim->PlayAnim(CharacterAnimationState::Idle, 1, 0, 0, true);
  EXPECT_TRUE(animator->Enabled());
  EXPECT_FALSE(anim->RagdollActive());
  EXPECT_EQ(torsoBody->bodyType, engine::RigidbodyType2D::Kinematic);
  EXPECT_TRUE(torsoCollider->isTrigger);
  EXPECT_EQ(torsoBody->transform().LocalPosition(), Vec2(0, 0.2f));
  EXPECT_EQ(torsoBody->transform().LocalRotation(), 0);
}

TEST_F(CharacterKit, StateTableOnTheGround) {
  // The 60-frame limit keeps a hero that never lands from hanging the test; the assertion after
  // the loop then reports it.
  for (int i = 0; i < 60 && !mover->IsGrounded(); ++i) Frame();
  ASSERT_TRUE(mover->IsGrounded());
  Frame();
  EXPECT_EQ(character->CurrentState, CharacterState::Idle);
  EXPECT_NEAR(hero->transform.Position().y, 1, 1e-3f);  // feet on the ground's top at 0

  // The input has length 3 but the stored direction has length 1, so a stronger push does not make
  // the character walk faster.
  character->HandleControl({3, 0});
  EXPECT_EQ(character->CurrentState, CharacterState::Move);
  EXPECT_EQ(character->moveDirection, Vec2(1, 0));
  const float x0 = hero->transform.Position().x;
  // 30 frames at 1/60 s should cover 0.75 units. One frame of walking is 0.025, so the tolerance
  // of 0.03 forgives a single frame of lag but not two.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(hero->transform.Position().x - x0, 0.5f * 1.5f, 0.03f);  // MoveSpeed 1 x 1.5 for 0.5 s
  // rfind with position 0 tests for a prefix, so whichever run variant was drawn passes.
  EXPECT_EQ(anim->CurrentAnim.rfind("run", 0), 0u);
  EXPECT_GT(model->transform.LocalScale().x, 0);  // faces right

  character->JumpUp();
  EXPECT_EQ(character->CurrentState, CharacterState::Jump);
  EXPECT_NEAR(character->CurrentVelocity.y, 5.4249f, 1e-3f);
  EXPECT_EQ(anim->CurrentAnim, "jump00");
  character->JumpUp();  // no second jump in the air
  EXPECT_NEAR(character->CurrentVelocity.y, 5.4249f, 1e-3f);
  float peak = 0;
  bool fell = false;
  // The flight lasts about 2 * 5.4249 / 9.81 = 1.1 s, or 66 frames, so 120 leaves ample room. The
  // loop ends at Idle, which must come after Fall has been seen.
  for (int i = 0; i < 120 && character->CurrentState != CharacterState::Idle; ++i) {
    Frame();
    peak = std::max(peak, hero->transform.Position().y);
    fell = fell || character->CurrentState == CharacterState::Fall;
  }
  EXPECT_TRUE(fell);
  EXPECT_EQ(character->CurrentState, CharacterState::Idle);
  // 29.43 / 19.62 gives a rise of 1.5 above the standing height of 1. The tolerance covers motion
  // in whole frames, where the first step alone is about 0.09.
  EXPECT_NEAR(peak - 1, 5.4249f * 5.4249f / (2 * 9.81f), 0.1f);  // 1.5 x the height asked for
  EXPECT_NEAR(hero->transform.Position().y, 1, 1e-3f);
  EXPECT_EQ(anim->CurrentAnim, "idle00");

  // Walking left turns the model; a zero direction stops it but keeps the facing and Move.
  character->HandleControl({-1, 0});
  Frame();
  EXPECT_LT(model->transform.LocalScale().x, 0);
  character->HandleControl({0, 0});
  const float x1 = hero->transform.Position().x;
  Frame();
  EXPECT_EQ(character->CurrentState, CharacterState::Move);
  EXPECT_LT(model->transform.LocalScale().x, 0);
  EXPECT_EQ(hero->transform.Position().x, x1);

  character->Celebrate();
  EXPECT_EQ(character->CurrentState, CharacterState::Win);
  // The event is raised on the model's relay and arrives at the character on the parent through
  // the animEvents list filled in the fixture.
  relay->OnEventState(4);
  EXPECT_EQ(character->LastAnimEvent, 4);
}

// Plays skin and headset choices against each other: index 0 is the cap and index 1 the phones. A
// skin may force a headset of its own, but that must not overwrite the one the player picked last,
// which returns with the next skin that forces none.
TEST(CharacterAssets, SkinsAndHeadsets) {
  engine::Engine eng;
  Object* body = Object::Create("Body");
  // The tag decides what a skin recolours. The body carries it, the eye and cap do not, which is
  // why their black must survive each change.
  body->tag = "Skin";
  auto* torso = body->AddComponent<engine::ShapeRenderer>();
  Object* eye = Object::Create("Eye", body);
  auto* eyeShape = eye->AddComponent<engine::ShapeRenderer>();
  eyeShape->fillColor = engine::Color::Black();
  Object* cap = Object::Create("Cap", body);
  auto* capShape = cap->AddComponent<engine::ShapeRenderer>();
  capShape->fillColor = engine::Color::Black();
  Object* phones = Object::Create("Phones", body);
  auto* live = body->AddComponent<game::CharacterLiveAssetController>();
  live->headsets = {cap, phones};
  live->skinMeshes = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  live->skinRenderer.Reset(body);
  // -1 means that a skin has no headset of its own. The list is one entry shorter than the three
  // skins, and validation fills the gap with -1.
  live->attachedHeadsets = {-1, 0};
  live->ValidateSettings();
  EXPECT_EQ(live->attachedHeadsets, (std::vector<int>{-1, 0, -1}));

  live->ChangeHeadset(1);
  EXPECT_FALSE(cap->ActiveSelf());
  EXPECT_TRUE(phones->ActiveSelf());
  live->ChangeSkin(1);  // forces the cap
  EXPECT_TRUE(cap->ActiveSelf());
  EXPECT_FALSE(phones->ActiveSelf());
  EXPECT_EQ(torso->fillColor, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(capShape->fillColor, engine::Color::Black());  // headsets keep their own colour
  EXPECT_EQ(eyeShape->fillColor, engine::Color::Black());  // and so do untagged details
  live->ChangeSkin(2);                                     // no attached headset: the one chosen last
  EXPECT_FALSE(cap->ActiveSelf());
  EXPECT_TRUE(phones->ActiveSelf());
  // One id below the range and one just past the last skin, 2. Both must leave the skin number,
  // the colour and the headset untouched.
  for (int bad : {-1, 3}) {
    live->ChangeSkin(bad);
    EXPECT_EQ(live->CurrentSkin, 2);
    EXPECT_TRUE(phones->ActiveSelf());
    EXPECT_EQ(torso->fillColor, (engine::Color{0, 0, 1, 1}));
  }
  live->ChangeHeadset(7);  // outside the list: none shown
  EXPECT_FALSE(cap->ActiveSelf() || phones->ActiveSelf());
}

}  // namespace
