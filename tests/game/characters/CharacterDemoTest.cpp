// The character demo scene as its input script plays it: the character walks right, jumps, falls
// and lands on the step, goes ragdoll and back, puts on the next skin and walks left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "../DemoSceneSupport.h"
#include "game/characters/CharacterDemo.h"

namespace {

using game::CharacterState;

class CharacterDemoScene : public gametest::DemoScene {};

TEST_F(CharacterDemoScene, WalksJumpsLandsTogglesRagdollAndSwapsSkin) {
  engine::LogCapture log;
  Boot("CharacterDemo");
  Seconds(0.1f);
  auto* demo = engine::FindObjectOfType<game::CharacterDemo>();
  ASSERT_TRUE(demo && demo->character && demo->assets);
  game::HyperCharacter* hero = demo->character.Get();
  game::CharAnimController* anim = hero->anim.Get();
  ASSERT_TRUE(anim && anim->rootRigid);
  const float startX = hero->transform().Position().x;

  std::set<CharacterState> states;
  float groundY = 0, peakY = -100, torsoTurn = 0;
  bool ragdollSeen = false;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    Seconds(1.0f / 60);
    states.insert(hero->CurrentState);
    const float y = hero->transform().Position().y;
    if (frame == 20) groundY = y;  // standing on the ground before the jump
    if (hero->CurrentState == CharacterState::Jump || hero->CurrentState == CharacterState::Fall)
      peakY = std::max(peakY, y);
    if (anim->RagdollActive()) {
      ragdollSeen = true;
      torsoTurn = std::max(torsoTurn, std::fabs(anim->rootRigid->transform().Rotation()));
    }
    if (frame == 170) {  // after the landing, before the ragdoll
      EXPECT_TRUE(hero->isOnGround);
      EXPECT_GT(hero->transform().Position().x, startX + 4);  // walked and carried on in the jump
      EXPECT_NEAR(y, groundY + 0.7f, 0.02f);                  // landed on the step
    }
  }
  EXPECT_TRUE(states.count(CharacterState::Move) && states.count(CharacterState::Jump) &&
              states.count(CharacterState::Fall) && states.count(CharacterState::Idle));
  EXPECT_GT(peakY, groundY + 1.5f);
  EXPECT_TRUE(ragdollSeen);
  EXPECT_EQ(demo->ragdollToggles, 2);
  EXPECT_FALSE(anim->RagdollActive());
  EXPECT_GT(torsoTurn, 20);                               // the limp body slumped
  EXPECT_EQ(anim->rootRigid->transform().Rotation(), 0);  // and stands upright again
  EXPECT_EQ(demo->assets->CurrentSkin, 1);
  EXPECT_GT(hero->AnimEventCount, 2);  // footsteps relayed from the run animation
  EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
