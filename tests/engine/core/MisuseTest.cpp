// Misusing the engine's API is a programmer error: the checked builds stop at once with a message
// that says what was wrong (ENGINE_ASSERT). One case per entry point, each with the mistake a
// caller is likely to make. (Calls that tests and data may make on purpose, such as an unknown
// animation name or a non-finite position, stay logged errors with a fallback.)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace {

using namespace engine;

struct Misuse {
  const char* name;
  std::function<void()> call;
  const char* message;  // a regular expression the assert's message must match
};

void PrintTo(const Misuse& m, std::ostream* os) {
  *os << m.name;
}

class MisuseTest : public ::testing::TestWithParam<Misuse> {};

TEST_P(MisuseTest, StopsWithAMessage) {
#if !defined(SKYHOOK_ENABLE_ASSERTS)
  GTEST_SKIP() << "asserts are off in this build";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Engine engine;
        GetParam().call();
      },
      GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, MisuseTest,
    ::testing::Values(
        Misuse{"NegativeTimeScale", [] { Time::SetTimeScale(-1.0f); }, "SetTimeScale.*never negative"},
        Misuse{"NaNTimeScale", [] { Time::SetTimeScale(std::nanf("")); }, "SetTimeScale.*never negative or NaN"},
        Misuse{"TweenOfNoObject", [] { Tweens::Move(nullptr, Vec2{1, 0}, 1.0f); },
               "a tween of an object needs the object"}),
    [](const ::testing::TestParamInfo<Misuse>& i) { return std::string(i.param.name); });

}  // namespace
