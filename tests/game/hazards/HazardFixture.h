/*
 * Builds a fresh engine for each test and tears it down again, with the game's statics reset on
 * both sides. Component types for physics and rendering are registered, but physics is the one
 * module added.
 */
#pragma once
// A bare world for the hazard components: an engine with physics, frames of exactly one physics
// step (0.02 s), and small builders for bodies and colliders.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderModule.h"
#include "game/GameStatics.h"

namespace hazardtest {

using engine::Object;
using engine::Vec2;

class HazardTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  void SetUp() override {
    game::ResetStatics();
    eng = std::make_unique<engine::Engine>();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    eng->AddModule(std::make_unique<engine::PhysicsModule>());
  }
  void TearDown() override {
    // The engine goes before the statics are reset, so values written while its objects are
    // destroyed do not reach the next test.
    eng.reset();
    game::ResetStatics();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->RunFrame(kStep);
  }
  // Adding 0.5 rounds to the nearest step; a quotient such as 34.999 would otherwise be cut to 34.
  void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

  // The position is in world space, also when a parent is given.
  static Object* Make(const char* name, Vec2 at = {}, Object* parent = nullptr) {
    Object* o = Object::Create(name, parent);
    o->transform.SetPosition(at);
    return o;
  }
  // Gravity is 0 unless asked for, so a dynamic body does not fall by default.
  static engine::Rigidbody2D* Body(Object* o, engine::RigidbodyType2D type, float gravity = 0.0f) {
    auto* b = o->AddComponent<engine::Rigidbody2D>();
    b->bodyType = type;
    b->gravityScale = gravity;
    return b;
  }
  static engine::CircleCollider2D* Circle(Object* o, float r, bool trigger = false) {
    auto* c = o->AddComponent<engine::CircleCollider2D>();
    c->radius = r;
    c->isTrigger = trigger;
    return c;
  }

  std::unique_ptr<engine::Engine> eng;
};

}  // namespace hazardtest
