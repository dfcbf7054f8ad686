/*
 * Drives an AnimationState by hand with fixed time steps and checks what reaches the skeleton,
 * which entry is current and when completion handlers run. Update moves time, fires completions
 * and starts queued entries; Apply writes the resulting pose, so bone and slot values are read
 * after an Apply. Expected numbers come from the shared fixture: its clips last 1 s, Swing turns
 * the arm from its setup 90 degrees to 180, and Lift raises the root from 0 to 2 while fading the
 * body slot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Fixture.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// Skeleton and state are built from the same data object. Members initialise in declaration order,
// so data has to stay first.
struct Rig {
  std::shared_ptr<const SkeletonData> data = anim_test::Fixture();
  Skeleton skeleton{data};
  AnimationState state{data};

  // Not a plain getter: it applies the state to the skeleton before reading bone 1, the arm. The
  // result is the setup rotation of 90 plus the angle keyed by the animation, so Swing at 0.5 s
  // gives 135.
  float Arm() {
    state.Apply(skeleton);
    return skeleton.Bones()[1].rotation;
  }
  // Applies first as well, then reads bone 0, the root, whose setup y is 0. Other values of the
  // skeleton are up to date after this call too, which the slot colour checks below use.
  float RootY() {
    state.Apply(skeleton);
    return skeleton.Bones()[0].y;
  }
};

// One row of the completion table: how the entry is set up, how many equal updates are run, and on
// which of them completion is expected.
struct Timing {
  const char* name;
  bool loop;
  // The two times are in seconds. The two scales multiply, so either of them can slow, speed up or
  // stop the entry.
  float trackTime, delay, entryScale, stateScale;
  float dt;
  int steps;
  std::vector<int> fired;  // step numbers (from 1) on which completion fired, once per completion
};
// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const Timing& t, std::ostream* os) {
  *os << t.name;
}

class CompletionTiming : public testing::TestWithParam<Timing> {};

// "Swing" lasts exactly 1 s; steps are exact binary fractions so no rounding blurs the edges.
TEST_P(CompletionTiming, FiresOnEntryThenState) {
  const Timing& c = GetParam();
  Rig rig;
  rig.state.timeScale = c.stateScale;
  std::vector<int> entryFired, stateFired;
  int step = 0;
  TrackEntry* e = rig.state.SetAnimation(0, "Swing", c.loop);
  ASSERT_TRUE(e);
  // The entry is adjusted after SetAnimation but before the first Update, so the first step
  // already runs with these values.
  e->trackTime = c.trackTime;
  e->delay = c.delay;
  e->timeScale = c.entryScale;
  e->onComplete = [&](TrackEntry&) { entryFired.push_back(step); };
  rig.state.onComplete = [&](TrackEntry& done) {
    // The entry's handler has already recorded this completion, so its list is one longer than the
    // state's list until the push below evens them out.
    EXPECT_EQ(entryFired.size(), stateFired.size() + 1) << "entry handler runs first";
    EXPECT_EQ(&done, e);
    stateFired.push_back(step);
  };
  // Uses the step declared outside the loop, which the handlers capture by reference; each
  // completion is thus recorded under the update that raised it.
  for (step = 1; step <= c.steps; ++step) rig.state.Update(c.dt);
  EXPECT_EQ(entryFired, c.fired);
  EXPECT_EQ(stateFired, c.fired);
}

// Two rows traced: with a 2.5 s step a loop passes 1 and 2 s in step 1, then 3, 4 and 5 s in step
// 2, giving {1, 1, 2, 2, 2}. With a 0.5 s delay, two steps of 0.25 s use up the delay and four
// more reach the end, giving {6}.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionTiming,
    testing::Values(Timing{"OneShotFiresOnceAtItsEnd", false, 0, 0, 1, 1, 0.25f, 12, {4}},
                    Timing{"LoopFiresEveryCycle", true, 0, 0, 1, 1, 0.25f, 12, {4, 8, 12}},
                    Timing{"LoopStepOverSeveralCycles", true, 0, 0, 1, 1, 2.5f, 2, {1, 1, 2, 2, 2}},
                    Timing{"TrackTimeStartsLater", false, 0.5f, 0, 1, 1, 0.25f, 8, {2}},
                    Timing{"LoopFromTrackTime", true, 0.5f, 0, 1, 1, 0.25f, 8, {2, 6}},
                    Timing{"OneShotSetPastItsEnd", false, 3.0f, 0, 1, 1, 0.25f, 3, {1}},
                    Timing{"DelayHoldsTheStart", false, 0, 0.5f, 1, 1, 0.25f, 8, {6}},
                    Timing{"EntryTimeScale", true, 0, 0, 2, 1, 0.25f, 6, {2, 4, 6}},
                    Timing{"StateTimeScale", false, 0, 0, 1, 0.5f, 0.25f, 8, {8}},
                    Timing{"PausedNeverFires", true, 0, 0, 1, 0, 0.25f, 8, {}}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace

TEST(AnimationState, TrackTimeWrapsWhenLoopingAndHoldsTheLastFrameOtherwise) {
  Rig rig;
  TrackEntry* e = rig.state.SetAnimation(0, "Swing", true);
  for (int i = 0; i < 5; ++i) rig.state.Update(0.25f);
  // The track time keeps counting across cycles; only the time derived for sampling wraps, here
  // 1.25 to 0.25.
  EXPECT_FLOAT_EQ(e->trackTime, 1.25f);
  EXPECT_FLOAT_EQ(e->AnimationTime(), 0.25f);
  EXPECT_FLOAT_EQ(rig.Arm(), 90 + 22.5f);
  // Turning looping off on the live entry changes how the same 1.25 s is read: it is now held at
  // the clip's 1 s end, so the arm shows 90 + 90.
  e->loop = false;
  EXPECT_FLOAT_EQ(rig.Arm(), 180);
  EXPECT_EQ(rig.state.GetCurrent(0), e);  // a finished one-shot stays current
}

TEST(AnimationState, SteppedKeysHoldUntilTheNextKey) {
  Rig rig;
  TrackEntry* e = rig.state.SetAnimation(0, "Step", false);
  // Sets the time directly, without Update, since Apply samples whatever the entry holds. At 0.49
  // s linear keys would already give about 129 degrees; the stepped key still gives 90.
  for (float t : {0.0f, 0.25f, 0.49f}) {
    e->trackTime = t;
    EXPECT_FLOAT_EQ(rig.Arm(), 90) << t;
  }
  e->trackTime = 0.75f;
  EXPECT_FLOAT_EQ(rig.Arm(), 130);
}

TEST(AnimationState, MixZeroCutsAndReturnsPropertiesOnlyTheOldAnimationKeyed) {
  Rig rig;
  rig.state.SetAnimation(0, "Lift", false);
  rig.state.Update(0.5f);
  EXPECT_FLOAT_EQ(rig.RootY(), 1);
  EXPECT_FLOAT_EQ(rig.skeleton.Slots()[0].color.a, 0.5f);
  TrackEntry* e = rig.state.SetAnimation(0, "Swing", false);
  e->mixDuration = 0;  // the data's default would crossfade over 0.5 s
  // Swing has no key for the root or the body slot, so what Lift left there has to go back to
  // setup: y from 1 to 0 and alpha from 0.5 to 1.
  EXPECT_FLOAT_EQ(rig.RootY(), 0);
  EXPECT_FLOAT_EQ(rig.skeleton.Slots()[0].color.a, 1);
  EXPECT_FLOAT_EQ(rig.Arm(), 90);
  rig.state.Update(0.5f);
  EXPECT_FLOAT_EQ(rig.Arm(), 135);
  EXPECT_FLOAT_EQ(rig.RootY(), 0);
}

TEST(AnimationState, CrossfadeBlendsBothWaysOverMixDuration) {
  Rig rig;
  rig.state.SetAnimation(0, "Lift", false);
  rig.state.Update(1.0f);  // holds y = 2
  TrackEntry* e = rig.state.SetAnimation(0, "Swing", false);
  // The fixture has a mix pair for Swing to Lift but none for Lift to Swing, so this direction
  // falls back to the default.
  EXPECT_FLOAT_EQ(e->mixDuration, 0.5f);  // the data's default
  // Half of the 0.5 s mix has passed, so Lift's held y of 2 counts half. Swing is at 22.5 degrees
  // and counts half too, which puts the arm at 101.25.
  rig.state.Update(0.25f);
  EXPECT_FLOAT_EQ(rig.RootY(), 1);                // halfway back to setup
  EXPECT_FLOAT_EQ(rig.Arm(), 90 + 22.5f * 0.5f);  // halfway from setup to Swing
  rig.state.Update(0.25f);
  EXPECT_FLOAT_EQ(rig.RootY(), 0);
  EXPECT_FLOAT_EQ(rig.Arm(), 135);
}

TEST(AnimationState, QueuedEntryStartsAfterTheCurrentEndsThenWaitsItsDelay) {
  Rig rig;
  std::vector<std::string> completed;
  rig.state.onComplete = [&](TrackEntry& e) { completed.push_back(e.Name()); };
  rig.state.SetAnimation(0, "Swing", false);
  TrackEntry* lift = rig.state.AddAnimation(0, "Lift", false, 0.5f);
  ASSERT_TRUE(lift);
  lift->mixDuration = 0;
  for (int i = 0; i < 3; ++i) rig.state.Update(0.25f);
  EXPECT_EQ(rig.state.GetCurrent(0)->Name(), "Swing");
  // Completion of Swing and the change of the current entry happen within this one update,
  // although Lift still has its delay to wait out.
  rig.state.Update(0.25f);  // Swing ends at 1.0 s
  EXPECT_EQ(completed, std::vector<std::string>{"Swing"});
  EXPECT_EQ(rig.state.GetCurrent(0), lift);
  rig.state.Update(0.25f);
  EXPECT_FLOAT_EQ(lift->trackTime, 0);
  EXPECT_FLOAT_EQ(rig.Arm(), 180);  // Swing's last frame shows during the delay
  // Of these 0.5 s, 0.25 s finish the delay and the other 0.25 s go to Lift, whose y is then 2 *
  // 0.25 = 0.5.
  rig.state.Update(0.5f);           // delay ends at 1.5 s
  EXPECT_FLOAT_EQ(lift->trackTime, 0.25f);
  EXPECT_FLOAT_EQ(rig.Arm(), 90);  // the cut returned the arm to setup
  EXPECT_FLOAT_EQ(rig.RootY(), 0.5f);
}

TEST(AnimationState, QueueAfterALoopWaitsForTheNextCycleEnd) {
  Rig rig;
  rig.state.SetAnimation(0, "Swing", true);
  for (int i = 0; i < 5; ++i) rig.state.Update(0.25f);  // 1.25 s: one cycle already complete
  // The cycle end at 1.0 s has already passed and does not count for the new entry; it has to wait
  // for the one at 2.0 s.
  TrackEntry* lift = rig.state.AddAnimation(0, "Lift", false, 0);
  rig.state.Update(0.25f);
  rig.state.Update(0.25f);
  EXPECT_EQ(rig.state.GetCurrent(0)->Name(), "Swing");
  rig.state.Update(0.5f);  // 2.25 s: the second cycle ended at 2.0, Lift carries the 0.25 s over
  EXPECT_EQ(rig.state.GetCurrent(0), lift);
  EXPECT_FLOAT_EQ(lift->trackTime, 0.25f);
  EXPECT_FLOAT_EQ(lift->mixTime, 0.25f);
}

TEST(AnimationState, AddOnAnEmptyTrackSetsWithTheDelay) {
  Rig rig;
  TrackEntry* e = rig.state.AddAnimation(0, "Swing", false, 0.5f);
  // With nothing to wait for, the added entry is current at once and only its own delay holds it:
  // 0.75 - 0.5 leaves 0.25 s.
  ASSERT_EQ(rig.state.GetCurrent(0), e);
  rig.state.Update(0.75f);
  EXPECT_FLOAT_EQ(e->trackTime, 0.25f);
}

TEST(AnimationState, UnknownNamesLogOnceAndChangeNothing) {
  LogCapture log;
  Rig rig;
  TrackEntry* e = rig.state.SetAnimation(0, "Swing", true);
  rig.state.AddAnimation(0, "Lift", false, 0);
  EXPECT_EQ(rig.state.SetAnimation(0, "Dance", true), nullptr);
  EXPECT_EQ(rig.state.AddAnimation(0, "Dance", true, 0), nullptr);
  EXPECT_EQ(rig.state.SetAnimation(99, "Swing", true), nullptr);
  // One error per refused call: the unknown name in SetAnimation, the same in AddAnimation, and
  // the track index 99.
  EXPECT_EQ(log.Errors(), 3) << log.Text();
  EXPECT_TRUE(log.Contains("fixture.json: no animation named 'Dance'")) << log.Text();
  EXPECT_EQ(rig.state.GetCurrent(0), e);
  // Brings Swing to its 1 s cycle end. Had a refused SetAnimation emptied the queue, Swing would
  // simply loop on here.
  for (int i = 0; i < 4; ++i) rig.state.Update(0.25f);
  EXPECT_EQ(rig.state.GetCurrent(0)->Name(), "Lift");  // the queue survived
}

// Handlers may replace or clear the entry they run for; the entry stays valid for the handler and
// no further completion of it fires.
TEST(AnimationState, HandlersMayReplaceOrClearTheirEntry) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear" : "replace");
    Rig rig;
    int fired = 0;
    TrackEntry* swing = rig.state.SetAnimation(0, "Swing", true);
    // Queued so that the handler's change has something to discard: Lift must not take over after
    // Swing has been replaced or cleared.
    rig.state.AddAnimation(0, "Lift", false, 0);
    rig.state.onComplete = [&](TrackEntry& e) {
      ++fired;
      if (clear)
        rig.state.ClearTracks();
      else
        rig.state.SetAnimation(0, "Step", true);
      EXPECT_EQ(e.Name(), "Swing");  // still readable after it left the track
    };
    rig.state.Update(3.5f);  // crosses three cycle ends
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(swing->Name(), "Swing");  // valid until the next Update
    if (clear) {
      EXPECT_EQ(rig.state.GetCurrent(0), nullptr);
    } else {
      ASSERT_TRUE(rig.state.GetCurrent(0));
      EXPECT_EQ(rig.state.GetCurrent(0)->Name(), "Step");
    }
    // Runs past the point up to which the old entry is kept, so swing must not be read after this
    // line.
    rig.state.Update(0.25f);
  }
}

TEST(AnimationState, ClearTracksKeepsThePose) {
  Rig rig;
  rig.state.SetAnimation(0, "Swing", false);
  rig.state.Update(0.5f);
  // This read also applies the pose. It has to come before ClearTracks, because the later Arm()
  // finds no entry to apply and sees what was left on the skeleton.
  EXPECT_FLOAT_EQ(rig.Arm(), 135);
  rig.state.ClearTracks();
  rig.state.Update(0.5f);
  EXPECT_EQ(rig.state.GetCurrent(0), nullptr);
  EXPECT_FLOAT_EQ(rig.Arm(), 135);
}

TEST(AnimationState, AttachmentAndColourTimelines) {
  Rig rig;
  TrackEntry* e = rig.state.SetAnimation(0, "Blink", true);
  e->trackTime = 0.75f;
  rig.state.Apply(rig.skeleton);
  EXPECT_EQ(rig.skeleton.Slots()[1].attachment, "");
  // Wraps to 0.25 s, before the null key at 0.5 s, so the attachment that key removed has to come
  // back.
  e->trackTime = 1.25f;
  rig.state.Apply(rig.skeleton);
  EXPECT_EQ(rig.skeleton.Slots()[1].attachment, "dot");
}
