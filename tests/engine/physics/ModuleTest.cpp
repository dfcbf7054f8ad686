// The physics module is added at start-up; a body in an engine without one is a programmer error.
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsTestUtil.h"

using namespace engine;
using namespace skyhook_test;

namespace {

// Builds a body while the engine walks its modules (as an input module reacting to a tap would).
struct SpawnsOnFrameBegin : EngineModule {
  void OnFrameBegin(float) override {
    Object* o = Object::Create("Spawned");
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
  }
};

struct Idle : EngineModule {};

}  // namespace

#if defined(SKYHOOK_ENABLE_ASSERTS)
TEST(PhysicsModuleSetup, ABodyWithoutAPhysicsModuleAsserts) {
  EXPECT_DEATH(
      {
        Engine eng;
        eng.AddModule(std::make_unique<SpawnsOnFrameBegin>());
        eng.AddModule(std::make_unique<Idle>());  // the walk goes on past the spawner
        for (int i = 0; i < 3; ++i) eng.RunFrame(0.02f);
      },
      "the engine has no PhysicsModule: add one at start-up");
}
#endif
