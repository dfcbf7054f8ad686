// The hazards' shared templates against the real ragdoll in a small level.
#include <gtest/gtest.h>

#include <algorithm>

#include "../gameplay/GameplayFixture.h"
#include "engine/render/RenderModule.h"

namespace gameplaytest {
namespace {

// Player's feet at (-2, 0): the hanging torso is about (-2, 1.3) and the head (-2, 2.1).
constexpr Vec2 kPlayer{-2, 0};

Json Place(const char* templ, Vec2 at, Json overrides = Json::object()) {
  Json j = {{"template", templ}, {"name", templ + 7}, {"position", {at.x, at.y}}};
  if (!overrides.empty()) j["overrides"] = overrides;
  return j;
}

TEST_F(GameplayTest, SawKillsOnCoreContact) {
  Build(kPlayer, {3, -4}, Json::array({Place("Shared/Saw", {-2, 1.3f})}));
  drawer->IsActive = true;
  Down(Start() + Vec2{0.5f, 0});
  for (int i = 0; i < 30 && !drawer->isEnded; ++i) Frames(1);
  EXPECT_TRUE(gp->isLose);
}

// A cannon to the right aimed left at the hanging character fires when the core enters its range,
// and the ball hitting the character loses the level.
TEST_F(GameplayTest, CannonBallHittingTheCoreLoses) {
  Json cannon = Place("Shared/Cannon", {2, 1.0f},
                      {{"", {{"scale", {-1, 1}}}}, {"CheckPoint", {{"position", {-1.6, 0.02}}}}});
  Build(kPlayer, {3, -4}, Json::array({cannon}));
  drawer->IsActive = true;
  Down(Start() + Vec2{0.5f, 0});
  int balls = 0;
  for (int i = 0; i < 120 && !drawer->isEnded; ++i) {
    Frames(1);
    const auto bodies = engine::FindObjectsOfType<engine::Rigidbody2D>();
    balls = std::max(balls,
                     static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](engine::Rigidbody2D* b) {
                       return b->GetObject()->name == "bullet";
                     })));
  }
  EXPECT_EQ(balls, 1);
  EXPECT_TRUE(gp->isLose);
}

// A bomb against the falling character's torso throws the character up.
TEST_F(GameplayTest, BombThrowsTheRagdollUp) {
  Build(kPlayer, {3, -4}, Json::array({Place("Shared/Bomb", {-2.0f, 0.1f})}));
  drawer->IsActive = true;
  Down(Start() + Vec2{0.5f, 0});
  player->ControllAnchor(false);  // let go: it falls onto the bomb
  const float startY = player->rigidbody2Ds[1]->Position().y;
  float best = -1e9f;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    best = std::max(best, player->rigidbody2Ds[1]->Position().y);
  }
  EXPECT_FALSE(root->Find("Bomb")->ActiveSelf()) << "the bomb went off and is gone";
  EXPECT_GT(best, startY + 1.0f) << "the torso flew up well above where it fell from";
}

}  // namespace
}  // namespace gameplaytest
