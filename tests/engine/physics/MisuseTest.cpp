// Misusing the physics API is a programmer error: the checked builds stop at once with a message
// that says what was wrong (ENGINE_ASSERT), instead of logging and going on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsTestUtil.h"

namespace {

using namespace skyhook_test;

struct Misuse {
  const char* name;
  std::function<void()> call;
  const char* message;
};

void PrintTo(const Misuse& m, std::ostream* os) {
  *os << m.name;
}

class PhysicsMisuseTest : public ::testing::TestWithParam<Misuse> {};

TEST_P(PhysicsMisuseTest, StopsWithAMessage) {
#if !defined(SKYHOOK_ENABLE_ASSERTS)
  GTEST_SKIP() << "asserts are off in this build";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        PhysicsWorld world;
        GetParam().call();
      },
      GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Physics2D, PhysicsMisuseTest,
    ::testing::Values(
        Misuse{"LayerPast31", [] { Physics2D::IgnoreLayerCollision(0, 32, true); }, "layers are numbered 0..31"},
        Misuse{"NegativeLayer", [] { Physics2D::IgnoreLayerCollision(-1, 3, true); }, "layers are numbered 0..31"},
        Misuse{"IgnoreCollisionWithNoCollider",
               [] {
                 auto* c = Object::Create("A")->AddComponent<BoxCollider2D>();
                 Physics2D::IgnoreCollision(c, nullptr, true);
               },
               "both colliders are required"}),
    [](const ::testing::TestParamInfo<Misuse>& i) { return std::string(i.param.name); });

}  // namespace
