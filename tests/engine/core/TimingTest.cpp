// When routines and delayed calls resume, for a table of waits, frame steps and time scales.
#include "CoreTestSupport.h"
#include "engine/core/Routine.h"

using namespace engine;

namespace {

enum class WaitKind { Game, Real, Fixed, TwoGame, Until };
struct TimingCase {
  const char* name;
  WaitKind kind;
  // Read only by the Game, Real and TwoGame waits; the Fixed and Until rows pass 0.
  float seconds;
  // Frame length before the time scale is applied: 1/60 s at scale 0.5 adds 1/120 s of game time,
  // so a 0.5 s wait takes 60 frames.
  float step;
  float timeScale;
  std::vector<long> resumeFrames;  // empty = never within 200 frames
};

struct Waiter : Component {
  std::vector<long> frames;
  // The parameters are taken by value because the body outlives the call: each co_await suspends
  // it, and a reference could dangle by the time it resumes.
  Routine Run(WaitKind kind, float s) {
    switch (kind) {
      case WaitKind::Game:
        co_await Wait(s);
        break;
      case WaitKind::Real:
        co_await WaitRealtime(s);
        break;
      case WaitKind::Fixed:
        co_await WaitFixed();
        break;
      case WaitKind::TwoGame:
        co_await Wait(s);
        // Records the middle resume; the push after the switch records the last, so this kind
        // leaves two entries and the others one.
        frames.push_back(Time::frameCount());
        co_await Wait(s);
        break;
      case WaitKind::Until:
        co_await WaitUntil([] { return Time::time() >= 0.5f; });
        break;
    }
    frames.push_back(Time::frameCount());
  }
};

class RoutineTiming : public coretest::EngineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTiming, ResumesOnExpectedFrame) {
  const TimingCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  auto* w = Object::Create("W")->AddComponent<Waiter>();
  w->StartRoutine(w->Run(c.kind, c.seconds));
  // Allows one entry more than expected, so a surplus resume is caught by the comparison. A
  // correct run never reaches that bound and uses all 200 frames, which proves that nothing else
  // resumes.
  for (int i = 0; i < 200 && w->frames.size() < c.resumeFrames.size() + 1; ++i) eng->RunFrame(c.step);
  EXPECT_EQ(w->frames, c.resumeFrames);
}

// Waits count from the game time of the frame in which they began: a chain drifts by up to a frame.
INSTANTIATE_TEST_SUITE_P(
    Table, RoutineTiming,
    ::testing::Values(TimingCase{"zero_is_next_frame", WaitKind::Game, 0, 1 / 60.f, 1, {1}},
                      TimingCase{"half_second_at_60fps", WaitKind::Game, 0.5f, 1 / 60.f, 1, {30}},
                      TimingCase{"half_second_at_10fps", WaitKind::Game, 0.5f, 0.1f, 1, {5}},
                      TimingCase{"overshooting_step", WaitKind::Game, 0.5f, 0.3f, 1, {2}},
                      TimingCase{"half_time_scale", WaitKind::Game, 0.5f, 1 / 60.f, 0.5f, {60}},
                      TimingCase{"paused_game_never", WaitKind::Game, 0.5f, 1 / 60.f, 0, {}},
                      TimingCase{"realtime_ignores_pause", WaitKind::Real, 0.5f, 1 / 60.f, 0, {30}},
                      TimingCase{"chain_drifts_from_resume", WaitKind::TwoGame, 0.25f, 0.1f, 1, {3, 6}},
                      TimingCase{"fixed_waits_for_a_step", WaitKind::Fixed, 0, 1 / 60.f, 1, {2}},
                      TimingCase{"until_checked_each_frame", WaitKind::Until, 0, 0.1f, 1, {5}}),
    [](const auto& p) { return std::string(p.param.name); });

class InvokeTiming : public coretest::EngineTest {};

TEST_F(InvokeTiming, DelayedAndRepeatingCallsByName) {
  auto* r = Object::Create("R")->AddComponent<coretest::Recorder>();
  std::vector<long> pings;
  r->InvokeRepeating("Ping", 0.5f, 0.25f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  for (int f = 0; f < 61; ++f) {
    // Scanning only the entries this frame added ties each ping to the frame that wrote it.
    size_t before = coretest::Journal().size();
    eng->RunFrame(1 / 60.f);
    for (size_t i = before; i < coretest::Journal().size(); ++i)
      if (coretest::Journal()[i] == "R.ping") pings.push_back(Time::frameCount());
  }
  // The first call comes after 0.5 * 60 = 30 frames, the next ones 0.25 * 60 = 15 frames apart.
  EXPECT_EQ(pings, (std::vector<long>{30, 45, 60}));
  r->CancelInvoke("Ping");
  EXPECT_FALSE(r->IsInvoking());
  LogCapture log;
  // No frame runs before the check, so the unknown name must be reported by Invoke itself and not
  // when the delay ends.
  r->Invoke("NoSuchOperation", 0);
  EXPECT_TRUE(log.Contains("NoSuchOperation"));
}

TEST_F(InvokeTiming, CallsDieWithTheirOwner) {
  Object* o = Object::Create("R");
  auto* r = o->AddComponent<coretest::Recorder>();
  r->Invoke("Ping", 0.1f);
  Object::Destroy(o);
  // The call was due after about 6 frames, so 20 would show it if it had outlived its owner.
  Frames(20);
  EXPECT_EQ(std::count(coretest::Journal().begin(), coretest::Journal().end(), "R.ping"), 0);
}

TEST_F(InvokeTiming, NestedRoutinesRunToEndAndDieWithOwner) {
  struct Nest : Component {
    std::vector<std::string> log;
    Routine Inner() {
      log.push_back("inner-begin");
      co_await Wait(0.1f);
      log.push_back("inner-end");
    }
    Routine Outer() {
      log.push_back("outer-begin");
      co_await Inner();
      log.push_back("outer-end");
      co_await Wait(10);
      log.push_back("never");
    }
  };
  Object* o = Object::Create("N");
  auto* n = o->AddComponent<Nest>();
  RoutineId id = n->StartRoutine(n->Outer());
  // Holds before any frame has run: StartRoutine runs the body, and the nested routine with it, up
  // to the first wait.
  EXPECT_EQ(n->log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
  Frames(10);
  EXPECT_EQ(n->log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
  EXPECT_TRUE(id.Running());
  Object::Destroy(o);
  // One frame carries out the destroy. From here only the id is asked, as n goes with its object.
  Frames(1);
  EXPECT_FALSE(id.Running());
}

TEST_F(InvokeTiming, FixedStepsCatchUpAtMostEightTimes) {
  auto* r = Object::Create("R")->AddComponent<coretest::Recorder>();
  (void)r;
  Frames(1, 0.02f);
  coretest::Journal().clear();
  Frames(1, 0.3f);  // 15 steps owed, 8 run, the backlog is dropped
  EXPECT_EQ(std::count(coretest::Journal().begin(), coretest::Journal().end(), "R.fixed"), 8);
  coretest::Journal().clear();
  // A single step here shows that the 7 steps left over from the long frame were not carried
  // forward.
  Frames(1, 0.02f);
  EXPECT_EQ(std::count(coretest::Journal().begin(), coretest::Journal().end(), "R.fixed"), 1);
}

}  // namespace
