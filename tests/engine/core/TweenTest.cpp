// Tweens: easing curves, timing, loops, cancelling, lifetime and callbacks that change the list.
#include <array>
#include <functional>
#include <stdexcept>

#include "CoreTestSupport.h"
#include "engine/base/Log.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {

class TweenTest : public coretest::EngineTest {};

// A component whose colour tweens can change.
struct Tint : Component, IColorTarget {
  // Public so that tests can seed and read it directly, while tweens go through the interface.
  Color color;
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

TEST(TweenEase, KnownPointsAndExactEnds) {
  struct Row {
    Ease ease;
    std::array<float, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
  };
  // The middle columns tell the curves apart: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
  // OutBack passes 1 before it settles.
  const Row rows[] = {
      {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
      {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
      {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
      {Ease::OutBack, {0, 0.817410f, 1.087697f, 1.064137f, 1}},
      {Ease::OutBounce, {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
  };
  for (const Row& r : rows)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(EvaluateEase(r.ease, i * 0.25f), r.at[i], 1e-5f)
          << "ease " << int(r.ease) << " t=" << i * 0.25f;

  // Every curve starts and ends exactly, and clamps progress outside [0, 1].
  for (int e = 0; e <= int(Ease::OutBounce); ++e) {
    // Compared exactly, unlike the table above, because later tests expect tweens to land on their
    // end value without rounding error. The loop relies on Ease values running from 0 to OutBounce
    // without gaps; a curve added after OutBounce would not be checked.
    EXPECT_EQ(EvaluateEase(Ease(e), 0.0f), 0.0f) << "ease " << e;
    EXPECT_EQ(EvaluateEase(Ease(e), 1.0f), 1.0f) << "ease " << e;
    EXPECT_EQ(EvaluateEase(Ease(e), -0.5f), 0.0f) << "ease " << e;
    EXPECT_EQ(EvaluateEase(Ease(e), 1.5f), 1.0f) << "ease " << e;
  }
}

TEST_F(TweenTest, DelayThenSingleAxisMoveLandsExactlyAndKeepsOtherAxis) {
  Object* o = Object::Create("O");
  o->transform.SetLocalPosition({0, 3});
  int done = 0;
  // Delay and move take 0.5 s each. After 45 frames the move has run 0.25 of its 0.5 s, giving x =
  // 5; the 70 frames in all go past the end at frame 60.
  Tweens::MoveLocalX(o, 10.0f, 0.5f).SetDelay(0.5f).SetOnComplete([&] { ++done; });
  Frames(20);  // 0.33 s: still waiting
  EXPECT_EQ(o->transform.LocalPosition().x, 0.0f);
  EXPECT_TRUE(Tweens::IsTweening(o));
  Frames(25);  // 0.75 s: half way through the move
  EXPECT_NEAR(o->transform.LocalPosition().x, 5.0f, 1e-3f);
  // Changes y in the middle of the move. A tween that wrote back the y it saw at the start would
  // undo this and end at 3.
  o->transform.SetLocalPosition({o->transform.LocalPosition().x, 7});
  Frames(25);
  EXPECT_EQ(o->transform.LocalPosition(), Vec2(10, 7)) << "end applied exactly; y left alone";
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tweens::Count(), 0);
  EXPECT_FALSE(Tweens::IsTweening(o));
}

TEST_F(TweenTest, ZeroDurationAppliesEndOnFirstUpdateAfterDelay) {
  Object* o = Object::Create("O");
  int scaled = 0, valued = 0;
  float last = -1;
  Tweens::Scale(o, {2, 3}, 0.0f).SetOnComplete([&] { ++scaled; });
  // A null owner ties the tween to no object. The 0.1 s delay is about 6 frames, so one frame is
  // too early to complete and the 7 after it are enough.
  Tweens::Value(nullptr, 0, 4, 0.0f, [&](float v) { last = v; }).SetDelay(0.1f).SetOnComplete([&] {
    ++valued;
  });
  EXPECT_EQ(o->transform.LocalScale(), Vec2(1, 1)) << "nothing happens before the first update";
  Frames(1);
  EXPECT_EQ(o->transform.LocalScale(), Vec2(2, 3));
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(valued, 0);
  Frames(7);
  EXPECT_EQ(last, 4.0f);
  EXPECT_EQ(valued, 1);
}

TEST_F(TweenTest, EachKindLandsOnItsEndValue) {
  Object* parent = Object::Create("P");
  parent->transform.SetLocalPosition({10, 5});
  Object* mover = Object::Create("Mover", parent);
  Object* local = Object::Create("Local", parent);
  Object* spinner = Object::Create("Spinner");
  Object* painted = Object::Create("Painted");
  Tint* tint = painted->AddComponent<Tint>();
  tint->color = {0.2f, 0.4f, 0.6f, 1};

  // The target is in world space: under a parent at (10, 5) the mover ends at local (-9, -4). That
  // conversion can round, hence the tolerance in the checks, while the local move is compared
  // exactly.
  Tweens::Move(mover, {1, 1}, 0.5f).SetEase(Ease::InOutQuad);
  Tweens::MoveLocal(local, {-2, 4}, 0.5f).SetEase(Ease::OutBack);
  Tweens::RotateLocal(spinner, 270, 0.5f);
  Tweens::ColorTo(painted, {1, 0, 0.5f, 0.25f}, 0.5f).SetEase(Ease::OutBounce);
  // Half a second is 30 frames; the extra one leaves room for rounding in the summed frame times.
  Frames(31);
  EXPECT_NEAR(mover->transform.Position().x, 1.0f, 1e-5f) << "Move works in world space";
  EXPECT_NEAR(mover->transform.Position().y, 1.0f, 1e-5f);
  EXPECT_EQ(local->transform.LocalPosition(), Vec2(-2, 4));
  EXPECT_EQ(spinner->transform.LocalRotation(), 270.0f) << "rotation is not wrapped";
  EXPECT_EQ(tint->color, (Color{1, 0, 0.5f, 0.25f}));

  // The second argument is degrees per second: 60 frames turn the spinner from 270 by -90 to 180.
  Tweens::RotateForever(spinner, -90);
  Frames(60);
  EXPECT_NEAR(spinner->transform.LocalRotation(), 180.0f, 1e-2f);
  EXPECT_TRUE(Tweens::IsTweening(spinner)) << "endless rotation never completes";
}

TEST_F(TweenTest, CancelWithAndWithoutCompleting) {
  struct Row {
    bool byId, complete;
    float x;
    int completions;
  };
  // Covers both ways to cancel, with and without completing. The cancel comes half way through a
  // 10 unit move, so x stays at 5 or jumps to the end at 10, and only completing runs the
  // callback.
  const Row rows[] = {{false, false, 5, 0}, {false, true, 10, 1}, {true, false, 5, 0}, {true, true, 10, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "byId=" << r.byId << " complete=" << r.complete);
    Object* o = Object::Create("O");
    Object* other = Object::Create("Other");
    int done = 0;
    int id = Tweens::MoveLocal(o, {10, 0}, 1.0f).SetOnComplete([&] { ++done; }).Id();
    Tweens::MoveLocal(other, {10, 0}, 1.0f);
    Frames(30);
    if (r.byId)
      Tweens::Cancel(id, r.complete);
    else
      Tweens::Cancel(o, r.complete);
    EXPECT_NEAR(o->transform.LocalPosition().x, r.x, 1e-3f);
    EXPECT_EQ(done, r.completions);
    EXPECT_FALSE(Tweens::IsTweening(o));
    EXPECT_FALSE(Tween(id).IsRunning());
    // Together with the first 30 frames this passes the full second, so a tween that was still
    // alive would move or complete here, and the other object's tween has time to finish.
    Frames(40);
    EXPECT_NEAR(o->transform.LocalPosition().x, r.x, 1e-3f) << "a cancelled tween stays still";
    EXPECT_EQ(done, r.completions) << "completion runs at most once";
    EXPECT_EQ(other->transform.LocalPosition().x, 10.0f) << "the other object's tween is untouched";
    Object::Destroy(o);
    Object::Destroy(other);
    // Lets the destroys take effect before the next row creates its objects.
    Frames(1);
  }
}

TEST_F(TweenTest, IgnoreTimeScaleRunsOnRealTime) {
  Time::SetTimeScale(0);
  // Both start at -1, a value neither tween produces, so reading 0 in game proves that the paused
  // tween did call back with its start value.
  float real = -1, game = -1;
  int realDone = 0;
  Tweens::Value(nullptr, 0, 1, 1.0f, [&](float v) { real = v; }).SetIgnoreTimeScale().SetOnComplete([&] {
    ++realDone;
  });
  Tweens::Value(nullptr, 0, 1, 1.0f, [&](float v) { game = v; });
  Frames(30);
  EXPECT_NEAR(real, 0.5f, 1e-3f);
  EXPECT_EQ(game, 0.0f) << "a paused game clock holds scaled tweens at their start";
  Frames(31);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(realDone, 1);
  // The tween left is the scaled one, which cannot advance while the time scale is 0.
  EXPECT_EQ(Tweens::Count(), 1);
}

TEST_F(TweenTest, DestroyedObjectDropsItsTweensWithoutCompletion) {
  Object* o = Object::Create("O");
  int done = 0, updates = 0;
  Tweens::MoveLocal(o, {5, 5}, 1.0f).SetOnComplete([&] { ++done; });
  // This tween changes nothing on the object; passing o as the owner is what makes it end with the
  // object.
  Tweens::Value(o, 0, 1, 1.0f, [&](float) { ++updates; }).SetOnComplete([&] { ++done; });
  Tweens::RotateForever(o, 45);
  Frames(10);
  Object::Destroy(o);
  Frames(1);  // the destroy happens at the end of this frame
  // Taken after the frame that destroys the object, because updates may still run earlier in that
  // frame.
  int updatesAtDestroy = updates;
  EXPECT_EQ(Tweens::Count(), 0);
  Frames(70);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(updates, updatesAtDestroy);
}

TEST_F(TweenTest, AlphaSkipsATargetComponentDestroyedMeanwhile) {
  Object* o = Object::Create("O");
  // Added before kept, so that skipping the dead component must not stop the tween from reaching
  // the one after it.
  Tint* gone = o->AddComponent<Tint>();
  Tint* kept = o->AddComponent<Tint>();
  kept->color = {0.2f, 0.4f, 0.6f, 1};
  int done = 0;
  Tweens::Alpha(o, 0, 1.0f).SetOnComplete([&] { ++done; });
  Frames(10);
  Object::DestroyComponent(gone);
  Frames(60);  // under ASan any write to the freed component fails here
  EXPECT_EQ(kept->color, (Color{0.2f, 0.4f, 0.6f, 0})) << "alpha only changes the alpha channel";
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopsRestartOrPingPongAndCompleteAfterTheLast) {
  struct Row {
    int loops;
    LoopType type;
    float at1_25;  // value 1.25 s in
    float end;
  };
  // Loops count single passes of 1 s. At 1.25 s a ping-pong is a quarter into its way back, 10 -
  // 2.5 = 7.5, while a restart is at 2.5. An odd number of ping-pong passes ends at 10, an even
  // number back at 0.
  const Row rows[] = {
      {3, LoopType::PingPong, 7.5f, 10},
      {2, LoopType::PingPong, 7.5f, 0},
      {2, LoopType::Restart, 2.5f, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "loops=" << r.loops << " pingpong=" << (r.type == LoopType::PingPong));
    float v = -1;
    int done = 0;
    Tweens::Value(nullptr, 0, 10, 1.0f, [&](float x) { v = x; }).SetLoops(r.loops, r.type).SetOnComplete([&] {
      ++done;
    });
    Frames(75);
    EXPECT_NEAR(v, r.at1_25, 1e-2f);
    // Brings the total to one frame past the last pass: for 3 loops 75 + 106 = 181 frames.
    Frames(60 * r.loops - 75 + 1);
    EXPECT_EQ(v, r.end);
    EXPECT_EQ(done, 1);
    Frames(60);
    EXPECT_EQ(done, 1);
  }

  // A loop count of -1 never runs out: 600 frames are 10 s, or 40 passes of 0.25 s. The null
  // callback leaves a tween that only keeps time.
  Tween endless = Tweens::Value(nullptr, 0, 1, 0.25f, nullptr).SetLoops(-1, LoopType::PingPong);
  Frames(600);
  EXPECT_TRUE(endless.IsRunning());
}

TEST_F(TweenTest, OverCapacityStillRunsAndLogsOnce) {
  int saved = Tweens::Capacity();
  Tweens::SetCapacity(4);
  LogCapture log;
  int done = 0;
  for (int i = 0; i < 7; ++i) Tweens::Value(nullptr, 0, 1, 0.1f, nullptr).SetOnComplete([&] { ++done; });
  // Three of the seven tweens go over the capacity of 4, yet only one error is logged and none of
  // them is refused.
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_EQ(Tweens::Count(), 7);
  Frames(10);
  EXPECT_EQ(done, 7);
  Tweens::SetCapacity(2000);
  EXPECT_EQ(Tweens::Capacity(), 2000);
  // Puts back the capacity found at the start, so the small one set here does not reach other
  // tests.
  Tweens::SetCapacity(saved);
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweensMidUpdate) {
  LogCapture log;  // the burst below goes over the capacity on purpose
  Object* o = Object::Create("O");
  int selfUpdates = 0, victimUpdates = 0, chained = 0, burst = 0;

  // Declared before the tween because the callback captures it by reference. The id is assigned
  // before any frame runs, so the first update already sees it.
  int self = -1;
  self = Tweens::Value(nullptr, 0, 1, 1.0f, [&](float) {
           ++selfUpdates;
           Tweens::Cancel(self, true);  // completes itself from inside its own update
         }).Id();
  int victim = -1;
  // Started before its victim, so it steps first and cancels the victim ahead of the victim's
  // first update. In later frames it cancels an id that is already gone, which must do no harm.
  Tweens::Value(nullptr, 0, 1, 0.2f, [&](float) { Tweens::Cancel(victim); });
  victim = Tweens::Value(nullptr, 0, 1, 1.0f, [&](float) { ++victimUpdates; }).Id();

  // A completion that chains a move on the same object and starts enough tweens to grow storage
  // while its own callback is running.
  Tweens::MoveLocal(o, {1, 0}, 0.1f).SetOnComplete([&, o] {
    Tweens::MoveLocal(o, {1, 2}, 0.1f).SetOnComplete([&] { ++chained; });
    // Ten more than the capacity, whatever its current value, so the limit is passed while this
    // callback is still running.
    int n = Tweens::Capacity() + 10;
    for (int i = 0; i < n; ++i) Tweens::Value(nullptr, 0, 1, 0.05f, nullptr).SetOnComplete([&] { ++burst; });
    EXPECT_TRUE(Tweens::IsTweening(o));
    ++chained;
  });
  Frames(30);
  // Completing from inside the update must not call the update again.
  EXPECT_EQ(selfUpdates, 1);
  EXPECT_EQ(victimUpdates, 0) << "cancelled earlier in the same frame, it never steps";
  // One count comes from the first move's completion and one from the move it chained.
  EXPECT_EQ(chained, 2);
  EXPECT_EQ(burst, Tweens::Capacity() + 10);
  EXPECT_EQ(o->transform.LocalPosition(), Vec2(1, 2));
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, TweenStartedFromACompletionWaitsForTheNextFrame) {
  // A zero-duration chain would otherwise never leave the frame (capped so a fault cannot hang).
  int links = 0;
  // A std::function and not an auto lambda, since the body has to name itself to pass itself on as
  // the next completion.
  std::function<void()> next = [&] {
    if (++links < 100) Tweens::Value(nullptr, 0, 1, 0.0f, nullptr).SetOnComplete(next);
  };
  Tweens::Value(nullptr, 0, 1, 0.0f, nullptr).SetOnComplete(next);
  Frames(1);
  EXPECT_EQ(links, 1);
  Frames(2);
  // One link per frame: two more frames add exactly two.
  EXPECT_EQ(links, 3);
}

TEST_F(TweenTest, ThrowingCompletionIsLoggedAndOthersGoOn) {
  LogCapture log;
  bool otherDone = false;
  // Started first, so its exception would come before the other tween's completion if tweens
  // finish in starting order.
  Tweens::Value(nullptr, 0, 1, 0.1f, nullptr).SetOnComplete([] { throw std::runtime_error("boom"); });
  Tweens::Value(nullptr, 0, 1, 0.1f, nullptr).SetOnComplete([&] { otherDone = true; });
  Frames(10);
  EXPECT_TRUE(otherDone);
  EXPECT_TRUE(log.Contains("boom"));
  // The tween whose callback threw must be removed as well, not kept and completed again.
  EXPECT_EQ(Tweens::Count(), 0);
}

}  // namespace
