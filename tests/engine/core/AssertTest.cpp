// Programmer errors stop the program with a message naming the mistake; data mismatches are a
// logged error and change nothing.
#include <gtest/gtest.h>

#include <memory>

#include "CoreTestSupport.h"
#include "engine/base/Assert.h"
#include "engine/core/Object.h"

using namespace engine;
using coretest::EngineTest;
using coretest::Recorder;

namespace {

struct OtherRecorder : Component {};

struct Idle : EngineModule {};

// Adds a module from its frame hook.
struct ModuleAdder : Component {
  void OnUpdate() override { Engine::Get().AddModule(std::make_unique<Idle>()); }
};

}  // namespace

#if defined(SKYHOOK_ENABLE_ASSERTS)

TEST(EngineAssert, CreatingAnObjectWithNoEngine) {
  EXPECT_DEATH(Object::Create("Orphan"), "Object::Create with no Engine");
}

TEST(EngineAssert, TwoTypesUnderOneName) {
  RegisterType<Recorder>("Recorder");
  RegisterType<Recorder>("Recorder");  // the same type again is fine
  EXPECT_DEATH(RegisterType<OtherRecorder>("Recorder"), "two component types registered under one name");
}

TEST_F(EngineTest, AddingAModuleInsideAFrameAsserts) {
  eng->AddModule(std::make_unique<Idle>());  // at start-up: fine
  Object::Create("Adder")->AddComponent<ModuleAdder>();
  EXPECT_DEATH(Frames(1), "a module was added inside a frame");
}

#endif

// A JSON 2.0 for an int, a text for a number, no argument for an operation that takes one: the
// call does not run (not even with 0) and says why.
TEST_F(EngineTest, OperationArgumentOfTheWrongTypeIsALoggedError) {
  auto* r = Object::Create("Counter")->AddComponent<Recorder>();
  struct Case {
    const char* what;
    OpArg arg;
    int valueAfter;
    bool error;
  };
  const Case cases[] = {
      {"an int", OpArg(3), 3, false},
      {"a whole float from JSON", OpArgFromJson(Json::parse("2.0")), 0, true},
      {"a text", OpArg(std::string("4")), 0, true},
      {"a bool", OpArg(true), 0, true},
      {"nothing", OpArg{}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r->value = 0;
    LogCapture log;
    CallOperation(*r, "Add", c.arg);
    EXPECT_EQ(r->value, c.valueAfter);
    EXPECT_EQ(log.Errors(), c.error ? 1 : 0) << log.Text();
    if (c.error) {
      EXPECT_TRUE(log.Contains("Add")) << log.Text();
      EXPECT_TRUE(log.Contains("Counter")) << log.Text();
      EXPECT_TRUE(log.Contains("int")) << log.Text();
    }
  }
}
