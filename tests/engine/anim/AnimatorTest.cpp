/*
 * Plays states on an Animator and checks the transform, shape or skeleton they drive, along with
 * transitions, events and error logging. Most tests fill the states and parameters of an animator
 * on a fresh object, call Play or set a parameter, then advance time with Step; the disable test
 * runs engine frames instead. Key, event, start and exit times are fractions of a state's length,
 * while Step takes seconds. Expected positions follow from a shared slide in which x is ten times
 * the fraction played.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Receives animation events by operation name, as a character's event relay would.
struct EventSink : Component {
  // Integers in order of arrival, so tests can check the sequence of events as well as their
  // number.
  std::vector<int> got;
  int plain = 0;
  void OnEventState(int state) { got.push_back(state); }
  void Footstep() { ++plain; }
  // Events carry the operation as text. The names given here must match the event names used in
  // the tests for a call to arrive.
  static void Reflect(TypeBuilder<EventSink>& t) {
    t.Op("OnEventState", &EventSink::OnEventState).Op("Footstep", &EventSink::Footstep);
  }
};

// Makes a state that moves x from 0 to 10. The keys run from 0 to 1 whatever the length, so length
// only sets how many seconds the slide takes; with length 0 the state takes no time.
AnimatorState Slide(std::string name, bool loop, float length = 1.0f) {
  AnimatorState s;
  s.name = std::move(name);
  s.property = AnimatorProperty::Position;
  s.keys = {{0, {0, 0}}, {1, {10, 0}}};
  s.length = length;
  s.loop = loop;
  return s;
}

// Leaving out the trigger makes the conditions the only gate; leaving out both gives an
// unconditional transition.
AnimatorTransition To(std::string to, std::string trigger = "",
                      std::vector<AnimatorCondition> conditions = {}) {
  AnimatorTransition t;
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  t.conditions = std::move(conditions);
  return t;
}

// Both numbers are fractions: exitTime of the state being left, offset of the state being entered.
// From a 0.5 s state, AtExit("Idle", 1, 0.5f) leaves after 0.5 s and starts Idle half-way through.
AnimatorTransition AtExit(std::string to, float exitTime, float offset = 0) {
  AnimatorTransition t = To(std::move(to));
  t.hasExitTime = true;
  t.exitTime = exitTime;
  t.offset = offset;
  return t;
}

class AnimatorTest : public testing::Test {
 protected:
  // The engine comes first and the types are registered before the object is created and given
  // components; keep this order.
  void SetUp() override {
    eng = std::make_unique<Engine>();
    RegisterAnimComponents();
    RegisterType<EventSink>("EventSink");
    obj = Object::Create("thing");
  }
  void TearDown() override { eng.reset(); }
  // Adds the animator to whatever obj points to at that moment. The order of the states matters:
  // layer 0 starts in the first one unless a test plays another.
  Animator* Make(std::vector<AnimatorState> states, std::vector<AnimatorParameter> params = {}) {
    auto* a = obj->AddComponent<Animator>();
    a->states = std::move(states);
    a->parameters = std::move(params);
    return a;
  }
  // Follows obj, so after a test points obj elsewhere this reads the new object.
  float X() const { return obj->transform.LocalPosition().x; }
  std::unique_ptr<Engine> eng;
  // A plain pointer that the fixture never deletes; it must not be used once TearDown has dropped
  // the engine.
  Object* obj = nullptr;
};

struct TimeCase {
  const char* name;
  bool loop;
  float start;  // normalised
  float speed;
  float seconds;
  float wantX;
  // Can exceed 1: it counts whole cycles for a looping state and keeps running past the end of one
  // that holds its last frame.
  float wantNormalized;
};

TEST_F(AnimatorTest, NormalisedStartSpeedAndLooping) {
  const TimeCase cases[] = {
      {"from the start", false, 0.0f, 1.0f, 0.25f, 2.5f, 0.25f},
      {"from the middle", false, 0.5f, 1.0f, 0.25f, 7.5f, 0.75f},
      {"double speed", false, 0.0f, 2.0f, 0.25f, 5.0f, 0.5f},
      {"stopped", false, 0.3f, 0.0f, 0.5f, 3.0f, 0.3f},
      {"negative speed counts as 0", false, 0.3f, -1.0f, 0.5f, 3.0f, 0.3f},
      {"non-looping holds its last frame", false, 0.0f, 1.0f, 1.5f, 10.0f, 1.5f},
      {"start past the end is clamped", false, 3.0f, 1.0f, 0.0f, 10.0f, 1.0f},
      {"looping wraps", true, 0.0f, 1.0f, 1.25f, 2.5f, 1.25f},
      {"looping from a later cycle", true, 2.5f, 1.0f, 0.25f, 7.5f, 2.75f},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so that Make does not stack animators on one object and no
    // position carries over.
    obj = Object::Create(c.name);
    Animator* a = Make({Slide("Idle", false, 0), Slide("Run", c.loop)});
    a->speed = c.speed;
    a->Play("Run", 0, c.start);
    // Several small steps, as frames would give them.
    for (int i = 0; i < 5; ++i) a->Step(c.seconds / 5);
    // The tolerances absorb the rounding of five float steps that need not add up exactly to the
    // full time.
    EXPECT_NEAR(X(), c.wantX, 1e-4f);
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, c.wantNormalized, 1e-5f);
    EXPECT_EQ(a->GetCurrentStateInfo().name, "Run");
  }
}

TEST_F(AnimatorTest, EasedKeysRelativeTweensAndLayers) {
  AnimatorState pop;
  pop.name = "Pop";
  pop.property = AnimatorProperty::Scale;
  pop.relative = true;
  // An ease shapes the segment that starts at its key, so OutQuad applies from 0 to 0.5 and the
  // way back is linear.
  pop.keys = {{0, {1, 1}, Ease::OutQuad}, {0.5f, {2, 2}}, {1, {1, 1}}};
  AnimatorState shake;
  shake.name = "Shake";
  shake.property = AnimatorProperty::Position;
  shake.relative = true;
  shake.keys = {{0, {0, 0}}, {0.5f, {1, 0}}, {1, {0, 0}}};
  AnimatorState fade;
  fade.name = "Fade";
  fade.property = AnimatorProperty::Alpha;
  // Names the child whose alpha is driven, so it must match the name of the object created below.
  fade.path = "Face";
  fade.keys = {{0, {1, 0}}, {1, {0, 0}}};
  Object* face = Object::Create("Face", obj);
  auto* shape = face->AddComponent<ShapeRenderer>();

  // Set before Play, because the relative states build on these rest values: scale multiplies by
  // 3, position adds to 5.
  obj->transform.SetLocalScale({3, 3});
  obj->transform.SetLocalPosition({5, 5});
  Animator* a = Make({pop, shake, fade});
  a->Play("Pop");
  a->Step(0.25f);  // half-way to the top key with OutQuad: 1 + (1 - 0.25) = 1.75 times the rest scale
  EXPECT_NEAR(obj->transform.LocalScale().x, 3 * 1.75f, 1e-4f);
  a->Step(0.75f);
  EXPECT_NEAR(obj->transform.LocalScale().x, 3, 1e-4f) << "relative scale returns to its rest value";

  // A shake restarted half-way keeps its first rest position.
  a->Play("Shake", 1);
  a->Step(0.5f);
  EXPECT_NEAR(X(), 6, 1e-4f);
  // The restart happens while x is 6. Taking that as the new rest position would end the shake at
  // 6 and let the object drift a little with every restart.
  a->Play("Shake", 1);
  a->Step(1.0f);
  EXPECT_NEAR(X(), 5, 1e-4f);

  // Starts half-way, and no Step follows before the check, so the pose has to come from Play
  // itself.
  a->Play("Fade", 2, 0.5f);
  EXPECT_NEAR(shape->fillColor.a, 0.5f, 1e-4f) << "a tween state poses as soon as it is played";
  EXPECT_EQ(a->GetCurrentStateInfo(2).name, "Fade");
  EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Pop") << "layers play independently";
  a->StopLayer(2);
  EXPECT_EQ(a->GetCurrentStateInfo(2).name, "");
}

TEST_F(AnimatorTest, TriggersAndBoolsDriveTransitions) {
  AnimatorState idle = Slide("Idle", true);
  idle.transitions = {To("Win", "Win"), To("Run", "", {{"Moving", true}})};
  AnimatorState run = Slide("Run", true);
  run.transitions = {To("Idle", "", {{"Moving", false}})};
  AnimatorState win = Slide("Win", false, 0.5f);
  win.transitions = {AtExit("Idle", 1, 0.5f)};
  // Moving leaves its type at the default and is driven with SetBool, while Win has to be declared
  // as a trigger.
  Animator* a = Make({idle, run, win}, {{"Win", AnimatorParameterType::Trigger}, {"Moving"}});

  a->Step(0.1f);
  EXPECT_TRUE(a->IsPlaying("Idle")) << "layer 0 starts in the first state";
  a->SetBool("Moving", true);
  a->Step(0.1f);
  EXPECT_TRUE(a->IsPlaying("Run"));
  a->SetBool("Moving", false);
  a->Step(0.1f);
  EXPECT_TRUE(a->IsPlaying("Idle"));

  a->SetTrigger("Win");
  EXPECT_TRUE(a->GetBool("Win")) << "a set trigger reads true until it is used";
  // The transition happens in this step, but Win must not be charged with the whole 0.1 s;
  // otherwise the next 0.4 s would already complete its 0.5 s length.
  a->Step(0.1f);
  EXPECT_TRUE(a->IsPlaying("Win"));
  EXPECT_FALSE(a->GetBool("Win")) << "taking the transition consumes the trigger";
  a->Step(0.4f);
  EXPECT_TRUE(a->IsPlaying("Win")) << "exit time not reached";
  a->Step(0.1f);
  EXPECT_TRUE(a->IsPlaying("Idle"));
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f) << "the transition's offset";

  a->SetTrigger("Win");
  a->ResetTrigger("Win");
  a->Step(0.1f);
  EXPECT_TRUE(a->IsPlaying("Idle")) << "a reset trigger does nothing";
}

TEST_F(AnimatorTest, BadNamesAndInstantLoopsAreRefusedWithAnError) {
  AnimatorState ping = Slide("Ping", false, 0);
  ping.transitions = {To("Pong")};
  AnimatorState pong = Slide("Pong", false, 0);
  pong.transitions = {To("Ping"), To("Nowhere")};
  Animator* a = Make({Slide("Idle", true), ping, pong}, {{"Jump", AnimatorParameterType::Trigger}});
  // Starts after the animator is set up, so the count below covers just the five bad calls: an
  // unknown state, a layer one past the last, a negative layer, and an unknown parameter both set
  // and read.
  LogCapture log;
  a->Play("Moonwalk");
  a->Play("Idle", Animator::kMaxLayers);
  a->Play("Idle", -1);
  a->SetTrigger("Dance");
  EXPECT_FALSE(a->GetBool("Dance"));
  EXPECT_EQ(log.Errors(), 5) << log.Text();
  EXPECT_TRUE(a->IsPlaying("Idle"));

  log.Clear();
  a->Play("Ping");
  a->Step(0.02f);  // Ping <-> Pong forever at no cost: cut off within the frame
  EXPECT_TRUE(log.Contains("transitions in one frame")) << log.Text();
  // Either name is accepted, since which state is current depends on where the limit on
  // transitions cuts the loop.
  EXPECT_TRUE(a->IsPlaying("Ping") || a->IsPlaying("Pong"));
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesWithTheirInt) {
  auto* sink = obj->AddComponent<EventSink>();
  AnimatorState walk = Slide("Walk", true);
  walk.events = {{0.0f, "OnEventState", 7}, {0.5f, "Footstep", 0}};
  AnimatorState hit = Slide("Hit", false);
  hit.events = {{0.25f, "OnEventState", 1}, {0.75f, "OnEventState", 2}};
  Animator* a = Make({Slide("Idle", true), walk, hit});
  std::vector<std::string> seen;
  // Watches the same events as the sink component, so the six seen below are the three integers
  // and the three footsteps together.
  a->onEvent = [&](const AnimatorEvent& e) { seen.push_back(e.name); };

  a->Play("Walk");
  a->Step(0.4f);
  EXPECT_EQ(sink->got, std::vector<int>{7}) << "an event at the start time fires when started there";
  // Goes from 0.4 to 0.6 and so passes the footstep at 0.5.
  a->Step(0.2f);
  EXPECT_EQ(sink->plain, 1);
  a->Step(2.0f);  // two more cycles: 0.6 -> 2.6 crosses 1, 1.5, 2, 2.5
  EXPECT_EQ(sink->got, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(sink->plain, 3);
  EXPECT_EQ(seen.size(), 6u);

  sink->got.clear();
  a->Play("Hit", 0, 0.5f);  // the event at 0.25 lies before the start
  a->Step(5.0f);            // far past the end: a non-looping state raises each event once
  EXPECT_EQ(sink->got, std::vector<int>{2});
  // The list is not cleared here, so the leading 2 of the next check is left from the run before;
  // this run adds 1 and 2.
  a->Play("Hit");
  a->Step(1.0f);
  EXPECT_EQ(sink->got, (std::vector<int>{2, 1, 2})) << "in time order";
}

TEST_F(AnimatorTest, AnEventHandlerMayPlayAnotherState) {
  AnimatorState a1 = Slide("A", true);
  a1.events = {{0.5f, "Jump", 0}};
  Animator* a = Make({Slide("Idle", true), a1});
  int raised = 0;
  a->onEvent = [&](const AnimatorEvent&) {
    ++raised;
    a->Play("Idle");
  };
  a->Play("A");
  // The events would fall at 0.5, 1.5 and 2.5. The handler leaves the state at the first, and the
  // time left in the step is not spent on Idle, whose normalised time stays 0.
  a->Step(3.0f);  // three cycles' worth of events; the first one switches the state
  EXPECT_EQ(raised, 1) << "the rest belonged to the state that was left";
  EXPECT_TRUE(a->IsPlaying("Idle"));
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0, 1e-6f);
}

TEST_F(AnimatorTest, DisableStopsTimeAndResetsUnlessKeepingState) {
  AnimatorState idle = Slide("Idle", true);
  idle.transitions = {To("Run", "", {{"Moving", true}})};
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keeping state" : "not keeping state");
    Object* o = Object::Create("o");
    auto* a = o->AddComponent<Animator>();
    a->states = {idle, Slide("Run", true)};
    a->parameters = {{"Moving"}};
    a->keepStateOnDisable = keep;
    // A frame of no length lets the engine take in the new object before a parameter is set and
    // time is measured.
    eng->RunFrame(0);
    a->SetBool("Moving", true);
    eng->RunFrame(0.25f);
    ASSERT_TRUE(a->IsPlaying("Run"));
    o->SetActive(false);
    eng->RunFrame(0.25f);
    eng->RunFrame(0.25f);
    o->SetActive(true);
    // The flag decides both: without it the animator is back in Idle with Moving cleared, with it
    // both survive two frames of inactivity.
    EXPECT_EQ(a->IsPlaying("Run"), keep);
    EXPECT_EQ(a->GetBool("Moving"), keep);
    a->SetEnabled(false);
    // Read after disabling, so a reset caused by disabling is not mistaken for time passing.
    const float before = a->GetCurrentStateInfo().normalizedTime;
    eng->RunFrame(0.25f);
    EXPECT_EQ(a->GetCurrentStateInfo().normalizedTime, before) << "a disabled animator holds";
    Object::Destroy(o);
    eng->RunFrame(0);
  }
}

TEST_F(AnimatorTest, SkeletonStatesPlayOnTheTrackOfTheirLayer) {
  auto* sk = obj->AddComponent<SkeletonAnimation>();
  sk->skeletonDataAsset = "skeletons/player.json";
  ASSERT_TRUE(sk->Initialize());
  // Takes the first clip in the data instead of a fixed name, so the test does not depend on what
  // that clip is called.
  const std::string clip = sk->GetAnimationState()->Data().animations.front().name;
  AnimatorState st;
  st.name = "Clip";
  st.animation = clip;
  st.loop = true;
  st.speed = 2;
  AnimatorState missing;
  missing.name = "Missing";
  missing.animation = "NoSuchClip";
  Animator* a = Make({st, missing});
  const float length = sk->GetAnimationState()->Data().FindAnimation(clip)->duration;
  ASSERT_GT(length, 0);

  a->Play("Clip", 1, 0.5f);
  // The layer number is also the track number, so playing on layer 1 puts the clip on track 1.
  TrackEntry* e = sk->GetAnimationState()->GetCurrent(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Name(), clip);
  EXPECT_NEAR(e->trackTime, 0.5f * length, 1e-5f);
  EXPECT_FLOAT_EQ(e->timeScale, 2) << "the state's speed reaches the track";
  a->SetSpeed(0.5f);
  // A step of no length carries the new speed to the track without moving time: the state's 2
  // times the animator's 0.5 gives 1.
  a->Step(0);
  EXPECT_FLOAT_EQ(e->timeScale, 1);
  EXPECT_NEAR(a->GetCurrentStateInfo(1).length, length, 1e-6f);
  a->SetEnabled(false);
  EXPECT_FLOAT_EQ(e->timeScale, 0) << "a disabled animator stops its skeleton too";

  LogCapture log;
  a->SetEnabled(true);
  a->Play("Missing", 0);
  EXPECT_GE(log.Errors(), 1);
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 1, 1e-6f) << "an unknown clip is complete at once";
}

TEST_F(AnimatorTest, LoadsFromSceneData) {
  const Json data = Json::parse(R"({
    "name": "Gift", "components": [{"type": "Animator", "defaultState": "Bounce",
      "parameters": [{"name": "Open", "type": "Trigger"}],
      "states": [
        {"name": "Bounce", "property": "Scale", "loop": true, "length": 0.5,
         "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.5, "value": [1.2, 1.2], "ease": "OutQuad"},
                  {"time": 1, "value": [1, 1]}],
         "transitions": [{"to": "Open", "trigger": "Open"}]},
        {"name": "Open", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [90, 0]}],
         "events": [{"time": 1, "name": "Opened", "intParameter": 3}]}]}]})");
  LogCapture log;
  LoadContext ctx("gift.json");
  Object* gift = Assets::BuildTree(data, ctx, nullptr, eng->ActiveScene());
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(ctx.Errors(), 0) << log.Text();
  eng->ActivateTree(gift);
  auto* a = gift->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  int opened = 0;
  // Sums the integers instead of counting, so the final 3 shows both that the value arrived and
  // that the event was raised once.
  a->onEvent = [&](const AnimatorEvent& e) { opened += e.intParameter; };
  // 0.125 s of a 0.5 s state is a fraction of 0.25, half-way to the key at 0.5. That segment is
  // linear, so the scale is 1 + 0.2 * 0.5 = 1.1; the OutQuad on the second key shapes only the way
  // back.
  a->Step(0.125f);
  EXPECT_NEAR(gift->transform.LocalScale().x, 1.1f, 1e-4f);
  a->SetTrigger("Open");
  // A short step to take the transition; the full second after it then carries Open to its last
  // key and the event there.
  a->Step(0.01f);
  a->Step(1.0f);
  EXPECT_NEAR(gift->transform.LocalRotation(), 90, 1e-4f);
  EXPECT_EQ(opened, 3);
}

}  // namespace
