/*
 * Drives the skeleton animation helpers with real skeleton data and an engine stepped by hand, so
 * that chaining, skins, pausing and fading can be checked at known times. SpineAnimManager starts
 * an animation on a skeleton it is given and, when that ends, starts the follow-up named in
 * animCompleteName. SpineAnimController works on skeletons assigned to it and picks the world or
 * the interface one by its mode. Most checks run a few frames of 0.05 s and then read the track
 * entry, the bones or the slots directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/characters/SpineAnimController.h"
#include "game/characters/SpineAnimEnums.h"
#include "game/characters/SpineAnimManager.h"

using namespace engine;
using game::SpineAnimController;
using game::SpineAnimManager;

namespace {

class SpineAnim : public testing::Test {
 protected:
  void SetUp() override { eng = std::make_unique<Engine>(); }
  void TearDown() override {
    // The time scale is global and one test stops the clock, so it is put back for the tests that
    // follow.
    Time::SetTimeScale(1);
    eng.reset();
  }
  template <class T>
  T* Make(const char* asset) {
    // Only the asset name is set here; T decides whether the skeleton belongs to the world or to
    // the interface.
    auto* c = Object::Create(asset)->AddComponent<T>();
    c->skeletonDataAsset = std::string("skeletons/") + asset + ".json";
    return c;
  }
  // Frames of exactly `dt` game seconds; returns the track-0 names seen after each frame.
  std::vector<std::string> Run(SkeletonComponent* s, int frames, float dt = 0.05f) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      eng->RunFrame(dt);
      seen.push_back(s->CurrentAnimationName());
    }
    return seen;
  }
  std::unique_ptr<Engine> eng;
};

// Finds what a slot draws, or null if it draws nothing. The result points into the list, so with a
// temporary list it may only be compared with null.
const DrawItem* SlotItem(const DrawList& list, const Skeleton& sk, const char* slot) {
  int index = sk.Data().FindSlot(slot);
  for (const DrawItem& i : list)
    if (i.slot == index) return &i;
  return nullptr;
}

}  // namespace

// One-shot chains into a held animation that restarts each time it ends; an empty follow-up leaves
// the finished one-shot on its last frame.
TEST_F(SpineAnim, FollowUpChainsAfterEveryCompletion) {
  struct Case {
    const char* start;
    const char* followUp;
    float seconds;
    const char* finalName;
    int restarts;  // entries of the follow-up created
  };
  // Traced: Ice_Start ends at 0.35 s, so Ice_Idle begins at 0.35, 1.15 and 1.95 s, three entries
  // within 2 s. Ice_Hide begins at 0.25 and 0.75 s, two within 1 s.
  for (const Case& c : {Case{"Ice_Start", "Ice_Idle", 2.0f, "Ice_Idle", 3},  // 0.35 s, then 0.8 s cycles
                        Case{"Ice_End", "Ice_Hide", 1.0f, "Ice_Hide", 2},    // 0.25 s, then 0.5 s cycles
                        Case{"Ice_Start", "", 1.0f, "Ice_Start", 0}}) {
    SCOPED_TRACE(std::string(c.start) + " -> " + c.followUp);
    auto* ice = Make<SkeletonAnimation>("ice_catapult");
    auto* manager = Object::Create("manager")->AddComponent<SpineAnimManager>();
    manager->SetSkeletonAnimation(ice, c.start, false, 0);
    // Setting the follow-up after the start works because the name is looked up when the animation
    // ends, not when it begins.
    manager->animCompleteName = c.followUp;
    EXPECT_EQ(manager->spine.Get(), ice);
    std::vector<const TrackEntry*> entries;
    int starts = 0;
    // Adding 0.5 rounds to the nearest whole frame, so a quotient slightly under 40 is not cut to
    // 39.
    for (int i = 0; i < int(c.seconds / 0.05f + 0.5f); ++i) {
      eng->RunFrame(0.05f);
      const TrackEntry* e = ice->GetAnimationState()->GetCurrent(0);
      // A restart makes a new track entry, so a changed pointer marks one even where the name
      // stays the same. The first entry is the starting animation, hence the minus one below.
      if (entries.empty() || entries.back() != e) entries.push_back(e);
      if (e->Name() == c.start) ++starts;
    }
    EXPECT_EQ(ice->CurrentAnimationName(), c.finalName);
    EXPECT_EQ(int(entries.size()) - 1, c.restarts);
    EXPECT_FALSE(ice->GetAnimationState()->GetCurrent(0)->loop);
  }
}

// The player's emotion sets the same name as animation and follow-up: the loop carries on and the
// pose at a cycle's end matches the next cycle's start.
TEST_F(SpineAnim, LoopingFollowUpOfItsOwnNameRepeatsSeamlessly) {
  auto* player = Make<SkeletonAnimation>("player");
  auto* manager = Object::Create("manager")->AddComponent<SpineAnimManager>();
  manager->SetSkeletonAnimation(player, "Idle", true, 0);
  manager->animCompleteName = "Idle";
  auto arm = [&] { return player->GetSkeleton()->FindBone("upperArmL")->rotation; };
  float before = 0;
  for (int i = 0; i < 100; ++i) {  // 5 s: two cycle ends of the 2 s "Idle"
    eng->RunFrame(0.05f);
    EXPECT_EQ(player->CurrentAnimationName(), "Idle");
    // The first frame has no earlier pose to compare with. After that no frame may turn the arm by
    // 0.5 or more, so a jump at a cycle's end would show.
    if (i > 0) {
      EXPECT_NEAR(arm(), before, 0.5f) << "frame " << i;
    }
    before = arm();
  }
}

// Sets the two ways of changing a skin side by side. The manager resets the slots and lets the
// running animation pose them again; the controller swaps the skin and leaves the slots as they
// are.
TEST_F(SpineAnim, SetSkeletonSkinShowsTheNewSkinInTheCurrentPoseChangeSkinKeepsSlots) {
  auto* player = Make<SkeletonAnimation>("player");
  auto* manager = Object::Create("manager")->AddComponent<SpineAnimManager>();
  manager->SetSkeletonAnimation(player, "Happy", true, 0);
  Run(player, 4);  // 0.2 s: the top of the jump
  Skeleton& sk = *player->GetSkeleton();
  float hipY = sk.FindBone("hip")->y;
  EXPECT_GT(hipY, 1.1f);
  EXPECT_EQ(SlotItem(player->BuildDrawList(), sk, "hat"), nullptr);

  // A face that the animation would not choose here acts as a marker: it is gone if the slots were
  // reset and stays if they were not.
  sk.SetAttachment("face", "Dead");
  manager->SetSkeletonSkin("Hat_Cat");
  EXPECT_EQ(sk.SkinName(), "Hat_Cat");
  EXPECT_FLOAT_EQ(sk.FindBone("hip")->y, hipY) << "posed by the running animation, not the setup pose";
  EXPECT_EQ(sk.FindSlot("face")->attachment, "Excited") << "slots reset, then the animation's face";
  EXPECT_NE(SlotItem(player->BuildDrawList(), sk, "hat"), nullptr);

  auto* controller = player->GetObject()->AddComponent<SpineAnimController>();
  controller->SkeletonData = player;
  sk.SetAttachment("face", "Dead");
  controller->ChangeSkin("Hat_Elf");
  EXPECT_EQ(sk.SkinName(), "Hat_Elf");
  EXPECT_EQ(sk.FindSlot("face")->attachment, "Dead");
}

TEST_F(SpineAnim, InterfaceSkeletonHasNoFollowUpAndItsOwnSkin) {
  auto* balloon = Make<SkeletonGraphic>("preview_balloon");
  auto* brush = Make<SkeletonGraphic>("preview_brush");
  auto* manager = Object::Create("manager")->AddComponent<SpineAnimManager>();
  // "Airplane" is an animation this very skeleton has, so a follow-up would be visible if
  // interface skeletons chained.
  manager->animCompleteName = "Airplane";
  manager->SetSkeletonAnimationGraphic(balloon, game::ToString(game::SpineAnimName::Balloon_Blue), false, 0);
  Run(balloon, 50);  // past the 2 s end
  EXPECT_EQ(balloon->CurrentAnimationName(), "Balloon_Blue");
  EXPECT_TRUE(balloon->GetAnimationState()->GetCurrent(0)->IsComplete());
  manager->SetSkeletonAnimationGraphic(brush, "Idle", true, 0);
  // No skeleton is passed, so the skin goes to the one given last, the brush and not the balloon.
  manager->SetSkinSkeletonGraphic(game::ToString(game::SpineAnimSkin::Pen_Pink));
  EXPECT_EQ(brush->GetSkeleton()->SkinName(), "Pen_Pink");
  EXPECT_EQ(manager->skeletonGraphic.Get(), brush);
}

// The last argument is a starting point inside the animation, not a delay. From 0.6 the attack
// reaches 0.75 after three frames and is still playing; after five it would be at 0.85, past its
// 0.8 s, so the follow-up has taken over.
TEST_F(SpineAnim, TrackTimeStartsTheAnimationLater) {
  auto* tarvo = Make<SkeletonAnimation>("tarvo");
  auto* manager = Object::Create("manager")->AddComponent<SpineAnimManager>();
  manager->SetSkeletonAnimation(tarvo, "Angry_Attack", false, 0.6f);
  manager->animCompleteName = "Angry_Idle";
  Run(tarvo, 3);  // 0.15 s; the 0.8 s attack ends after 0.2 s
  EXPECT_EQ(tarvo->CurrentAnimationName(), "Angry_Attack");
  Run(tarvo, 2);
  EXPECT_EQ(tarvo->CurrentAnimationName(), "Angry_Idle");
}

// A manager destroyed while its handler is still attached to a living skeleton: nothing happens.
TEST_F(SpineAnim, HandlerOutlivingItsManagerDoesNothing) {
  auto* ice = Make<SkeletonAnimation>("ice_catapult");
  auto* manager = Object::Create("manager")->AddComponent<SpineAnimManager>();
  manager->SetSkeletonAnimation(ice, "Ice_Start", false, 0);
  manager->animCompleteName = "Ice_Idle";
  Object::Destroy(manager->GetObject());
  // One second is well past the 0.35 s end of Ice_Start, so the completion does occur after the
  // manager is gone.
  Run(ice, 20);
  EXPECT_EQ(ice->CurrentAnimationName(), "Ice_Start");
}

// In graphic mode playing and time scale act on the interface skeleton and must leave the world
// one alone; with the mode off the same calls reach the world skeleton. The queue ignores the
// mode.
TEST_F(SpineAnim, ControllerModesPickTheirSkeleton) {
  auto* world = Make<SkeletonAnimation>("zorbik");
  auto* ui = Make<SkeletonGraphic>("preview_bird");
  auto* c = world->GetObject()->AddComponent<SpineAnimController>();
  c->SkeletonData = world;
  c->animatorGraphic = ui;
  world->GetAnimationState()->SetAnimation(0, "Toilet_Idle", true);

  c->isGraphic = true;
  // The callback runs during later frames and holds a reference to this counter, so the counter
  // must outlive them.
  int ended = 0;
  TrackEntry* e = c->PlayAnim("Idle", false, false, 0.1f, [&](TrackEntry&) { ++ended; });
  ASSERT_TRUE(e);
  EXPECT_EQ(ui->CurrentAnimationName(), "Idle");
  EXPECT_FLOAT_EQ(e->mixDuration, 0.0f);
  EXPECT_FLOAT_EQ(e->delay, 0.1f);
  c->SetTimeScale(2);
  EXPECT_FLOAT_EQ(ui->timeScale, 2);
  EXPECT_FLOAT_EQ(world->timeScale, 1);

  // Queueing goes to the world skeleton whatever the mode.
  TrackEntry* q = c->AddAnimToQueue("Attack", false, 0, 0.2f);
  ASSERT_TRUE(q);
  EXPECT_FLOAT_EQ(q->mixDuration, 0.2f);
  Run(world, 40);  // 2 s: "Toilet_Idle" completes a cycle at 1.6 s
  EXPECT_EQ(world->CurrentAnimationName(), "Attack");
  EXPECT_EQ(ended, 1);  // the bird's one-shot ended once

  c->isGraphic = false;
  e = c->PlayAnim("Toilet_Idle", true, true, 0);
  EXPECT_EQ(world->CurrentAnimationName(), "Toilet_Idle");
  // Here the blend time is the skeleton's default, whereas the first call with both flags false
  // had to give 0.
  EXPECT_FLOAT_EQ(e->mixDuration, world->GetSkeleton()->Data().defaultMix);
  EXPECT_EQ(c->CurrentAnimationName(), "Toilet_Idle");
  EXPECT_EQ(c->GetSkeleton(), world);
}

// Starting from 0.5 shows that the value is replaced, not negated: the results are -1 and 1, never
// -0.5 or 0.5.
TEST_F(SpineAnim, FlipXSetsOneOrMinusOneNotTheEarlierScale) {
  auto* world = Make<SkeletonAnimation>("tarvo");
  auto* c = world->GetObject()->AddComponent<SpineAnimController>();
  c->SkeletonData = world;
  world->GetSkeleton()->scaleX = 0.5f;
  c->FlipX(true);
  EXPECT_FLOAT_EQ(world->GetSkeleton()->scaleX, -1);
  c->FlipX(false);
  EXPECT_FLOAT_EQ(world->GetSkeleton()->scaleX, 1);
}

// Stopping clears the track, but the bones stay where they were unless the setup pose is asked
// for, in which the hip is at 1.0.
TEST_F(SpineAnim, StopAllAnimationsAndSetUpPose) {
  auto* world = Make<SkeletonAnimation>("player");
  auto* c = world->GetObject()->AddComponent<SpineAnimController>();
  c->SkeletonData = world;
  world->GetAnimationState()->SetAnimation(0, "Happy", true);
  Run(world, 4);
  Bone* hip = world->GetSkeleton()->FindBone("hip");
  float jumped = hip->y;
  c->StopAllAnimations(false);
  EXPECT_EQ(world->CurrentAnimationName(), "");
  EXPECT_FLOAT_EQ(hip->y, jumped);
  c->StopAllAnimations(true);
  EXPECT_FLOAT_EQ(hip->y, 1.0f);

  TrackEntry* e = world->GetAnimationState()->SetAnimation(0, "Happy", true);
  // 0.2 s is the moment at which the jump height was taken above. No frame runs in between, so
  // only SetUpPose can have moved the hip back up.
  e->trackTime = 0.2f;
  c->SetUpPose();
  EXPECT_FLOAT_EQ(hip->y, jumped);
  EXPECT_FLOAT_EQ(e->trackTime, 0.2f) << "time does not advance";
}

TEST_F(SpineAnim, SetDrawOrderFindsTheRendererOnItsObject) {
  auto* world = Make<SkeletonAnimation>("tarvo");
  auto* c = world->GetObject()->AddComponent<SpineAnimController>();
  EXPECT_FALSE(c->meshRenderer);
  c->SetDrawOrder(7);
  EXPECT_EQ(c->meshRenderer.Get(), world);
  EXPECT_EQ(world->sortingOrder, 7);
  auto* lonely = Object::Create("lonely")->AddComponent<SpineAnimController>();
  lonely->SetDrawOrder(3);  // no renderer anywhere: nothing happens
  EXPECT_FALSE(lonely->meshRenderer);
}

TEST_F(SpineAnim, FadeTweensAlphaAndKeepsTheColour) {
  auto* world = Make<SkeletonAnimation>("player");
  auto* c = world->GetObject()->AddComponent<SpineAnimController>();
  c->SkeletonData = world;
  world->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  c->Fade(0.0f, 0.5f);
  Run(world, 5);  // 0.25 s
  EXPECT_NEAR(world->GetColor().a, 0.5f, 0.05f);
  // Eleven frames make 0.55 s, just past the 0.5 s fade, so alpha must sit exactly on its target.
  Run(world, 6);
  EXPECT_FLOAT_EQ(world->GetColor().a, 0.0f);
  EXPECT_EQ(world->GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

// Paused stepping: only while the game clock is stopped and IgnoreTimescale is set; each paused
// frame steps by the real time since the previous paused frame (or since the run started).
TEST_F(SpineAnim, PausedSteppingUsesRealTimeBetweenPausedFrames) {
  auto* world = Make<SkeletonAnimation>("player");
  auto* c = world->GetObject()->AddComponent<SpineAnimController>();
  c->SkeletonData = world;
  c->IgnoreTimescale = true;
  world->GetAnimationState()->SetAnimation(0, "Idle", true);
  auto time = [&] { return world->GetAnimationState()->GetCurrent(0)->trackTime; };
  Run(world, 4, 0.05f);  // 0.2 s of running clock: normal steps, no paused step
  EXPECT_NEAR(time(), 0.2f, 1e-4f);
  // Still 0, because running frames do not record a time. That is why the first paused step
  // measures from the start: 0.25 s, which takes the track from 0.2 to 0.45.
  EXPECT_FLOAT_EQ(c->lastRecordTime, 0.0f);
  Time::SetTimeScale(0);
  Run(world, 1, 0.05f);  // the first paused frame steps by everything since the run started
  EXPECT_NEAR(c->deltaTime, 0.25f, 1e-4f);
  EXPECT_NEAR(time(), 0.45f, 1e-4f);
  Run(world, 1, 0.05f);
  EXPECT_NEAR(c->deltaTime, 0.05f, 1e-4f);
  // Two more paused frames with the option off: the track stays at 0.5, and the recorded time
  // stays at 0.3 as well.
  c->IgnoreTimescale = false;
  Run(world, 2, 0.05f);
  EXPECT_NEAR(time(), 0.5f, 1e-4f);

  c->SkeletonData = nullptr;  // a missing skeleton skips the step but still records the time
  c->IgnoreTimescale = true;
  Run(world, 1, 0.05f);
  // Nine frames of 0.05 s have passed by now, counting the two that recorded nothing.
  EXPECT_NEAR(c->lastRecordTime, 0.45f, 1e-4f);
}

// The enumerator names double as the names inside the skeleton data, so renaming one would break
// the lookup. A number without an enumerator gives an empty name.
TEST(SpineAnimEnums, NamesAreTheAnimationAndSkinNames) {
  EXPECT_EQ(game::ToString(game::SpineAnimName::Balloon_Orange_Purple_Blue), "Balloon_Orange_Purple_Blue");
  EXPECT_EQ(game::ToString(game::SpineAnimSkin::Pen_Yellow), "Pen_Yellow");
  EXPECT_EQ(game::ToString(game::SpineAnimType::Balloon_RidOdi), "Balloon_RidOdi");
  EXPECT_EQ(game::ToString(static_cast<game::SpineAnimType>(13)), "");
  EXPECT_EQ(int(game::SpineAnimType::Balloon_Tarvo), 10);
}
