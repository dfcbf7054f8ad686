/*
 * Gives each core test its own engine and a journal of the hooks that ran. Recorder components
 * append to one shared list as the engine drives them, and tests compare that list with the order
 * they expect. SetUp clears the list before it builds the engine, so entries from an earlier
 * test's teardown do not leak in.
 */
#pragma once
// Shared fixture for core tests: a fresh engine per test and a recording component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace coretest {

// An inline function's static is one list for the whole program, whichever test file calls it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Logs every hook as "<object>.<hook>".
struct Recorder : engine::Component {
  int value = 0;
  engine::Ref<engine::Object> target;
  engine::Ref<Recorder> peer;
  std::vector<int> numbers;
  void Log(const char* hook) { Journal().push_back(Name() + "." + hook); }
  void OnCreate() override { Log("create"); }
  void OnStart() override { Log("start"); }
  void OnEnable() override { Log("enable"); }
  void OnDisable() override { Log("disable"); }
  void OnUpdate() override { Log("update"); }
  void OnFixedUpdate() override { Log("fixed"); }
  void OnLateUpdate() override { Log("late"); }
  void OnDestroy() override { Log("destroy"); }
  void Ping() { Log("ping"); }
  void Add(int n) { value += n; }
  // These names are the keys that template data and CallOperation use.
  static void Reflect(engine::TypeBuilder<Recorder>& t) {
    t.Field("value", &Recorder::value).Field("target", &Recorder::target).Field("peer", &Recorder::peer);
    t.Field("numbers", &Recorder::numbers);
    t.Op("Ping", &Recorder::Ping).Op("Add", &Recorder::Add);
  }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    engine::RegisterType<Recorder>("Recorder");
    engine::Assets::SetRoot(std::string(SKYHOOK_TEST_DATA) + "/assets");
    eng = std::make_unique<engine::Engine>();
  }
  // A test may already have reset the engine; resetting an empty pointer does nothing.
  void TearDown() override { eng.reset(); }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) eng->RunFrame(dt);
  }
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace coretest
