// The ragdoll lying still on the ground: every part of it rests on the surface instead of sinking
// in, whether it fell from the air or was dragged with its limbs through the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameplayFixture.h"
#include "engine/physics/Collider2D.h"

namespace gameplaytest {
namespace {

constexpr float kPi = 3.14159265f;

// The ground's surface: the line through `at` with the upward unit normal `up`.
struct Surface {
  Vec2 at;
  Vec2 up;
};

// How deep the collider reaches below the surface (0 when it is above it).
float Depth(const engine::Collider2D& c, Surface s) {
  const engine::Transform& t = c.transform();
  const Vec2 p = t.Position();
  auto height = [&](Vec2 q) { return Vec2::Dot(q - s.at, s.up); };
  float lowest = height(p);
  if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&c)) {
    lowest -= circle->radius;
  } else if (const auto* cap = dynamic_cast<const engine::CapsuleCollider2D*>(&c)) {
    const bool vertical = cap->direction == engine::CapsuleDirection2D::Vertical;
    const float r = std::min(cap->size.x, cap->size.y) / 2;
    const float half = std::max(0.0f, (vertical ? cap->size.y : cap->size.x) / 2 - r);
    const float a = t.Rotation() * kPi / 180.0f;
    const Vec2 axis = vertical ? Vec2{-std::sin(a), std::cos(a)} : Vec2{std::cos(a), std::sin(a)};
    lowest = std::min(height(p + axis * half), height(p - axis * half)) - r;
  } else {
    ADD_FAILURE() << "no depth rule for the collider of " << c.GetObject()->name;
  }
  return std::max(0.0f, -lowest);
}

TEST_F(GameplayTest, ARestingRagdollSitsOnTheGround) {
  struct Case {
    const char* name;
    float slope;  // degrees, rising to the right
    Vec2 stroke;  // from the start point
  } cases[] = {
      {"falls onto flat ground", 0, {0.5f, 0}},
      {"dragged with its legs through the ground", 0, {0.4f, -1.0f}},
      {"falls onto a slope", 15, {0.5f, 0}},
      {"comes to rest with its legs still in the ground", 0, {0.0f, -2.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const float a = c.slope * kPi / 180.0f;
    // The surface passes half a unit under the hanging character's feet, at x = -2.
    const Surface surface{{-2, -0.5f}, {-std::sin(a), std::cos(a)}};
    const Vec2 centre = surface.at - surface.up * 1.5f;  // a slab 3 units thick under it
    Json ground = {{"name", "Ground"},
                   {"position", {centre.x, centre.y}},
                   {"rotation", c.slope},
                   {"components", Json::array({{{"type", "BoxCollider2D"}, {"size", {20, 3}}}})}};
    Build({-2, 0}, {3, 4}, Json::array({ground}));
    drawer->IsActive = true;
    Down(Start());
    MoveTo(Start() + c.stroke * 0.5f);
    MoveTo(Start() + c.stroke);
    Up();
    for (int i = 0; i < 120 && anchor->isMoving; ++i) Frames(1);
    ASSERT_FALSE(anchor->isMoving);
    // Wait for the core to be still for 2 s on end (the attempt may end as a loss meanwhile).
    float still = 0;
    for (int f = 0; f < 60 * 10 && still < 2.0f; ++f) {
      Frames(1);
      float fastest = 0;
      for (int b = 0; b < 2; ++b) fastest = std::max(fastest, player->rigidbody2Ds[b]->Velocity().Length());
      still = fastest < 0.05f ? still + 1.0f / 60 : 0;
    }
    ASSERT_GE(still, 2.0f) << "the character never came to rest";
    for (auto& col : player->colliders) EXPECT_LE(Depth(*col, surface), 0.005f) << col->GetObject()->name;
  }
}

}  // namespace
}  // namespace gameplaytest
