// Pools and small behaviours: the pool set-up, self-removing effects, the animation starter, the
// sprite swap and the pointer follower.
#include <gtest/gtest.h>

#include <fstream>

#include "../GameTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/app/App.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "game/GameStatics.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/MoveOnMouse.h"
#include "game/presentation/ObjectPoolManager.h"
#include "game/presentation/ParticleRecycler.h"
#include "game/presentation/QuickAnimPlayer.h"
#include "game/presentation/SpriteSwap.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

// Runs small components on an engine whose one added module is the object pool, and checks what
// each leaves behind. SetUp writes a "Puff" effect template into a temporary folder and makes that
// the asset root, so the pool tests load it by name. Components are usually given their fields
// first and then started by a frame; the pool manager is instead held inactive until its list is
// filled. The sprite and pointer tests call the components directly, and the pointer test feeds in
// its own rays in place of a real mouse.
class Behaviours : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    // The template has to be on disk before the root is switched and a pool asks for it. Its
    // effect lasts 0.5 s, which is the time the pooled test waits out.
    std::ofstream(dir.path / "Puff.json")
        << R"({"name": "Puff", "components": [{"type": "ParticleEffect", "duration": 0.5, "burst": 3},
               {"type": "ParticleRecycler", "e": {"ref": ""}}]})";
    engine::Assets::SetRoot(dir.path);
    engine::Assets::ClearCache();
    eng = std::make_unique<engine::Engine>();
    eng->AddModule(std::make_unique<engine::ObjectPool>());
  }
  // The root goes back to the source assets and the cache is emptied, so later tests neither
  // search this folder nor get the Puff loaded from it.
  void TearDown() override {
    eng.reset();
    engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
    engine::Assets::ClearCache();
    game::ResetStatics();
  }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) eng->RunFrame(1.0f / 60);
  }
  gametest::TempDir dir{"behaviours"};
  std::unique_ptr<engine::Engine> eng;
};

// A duration above 0 on the recycler is used as it is, 0 falls back to the effect's, and with no
// effect either the object goes in its first frame.
TEST_F(Behaviours, ParticleRecyclerLifetimes) {
  struct Case {
    const char* name;
    bool withEffect;
    float duration;
    float effectDuration;
    float gone;  // seconds after start
  };
  const Case cases[] = {
      {"own duration wins", true, 2.0f, 5.0f, 2.0f},
      {"0 takes the effect's", true, 0.0f, 1.5f, 1.5f},
      {"no effect and 0: at once", false, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = Object::Create("Effect");
    auto* r = o->AddComponent<game::ParticleRecycler>();
    if (c.withEffect) {
      r->e = o->AddComponent<engine::ParticleEffect>();
      r->e->duration = c.effectDuration;
    }
    r->duration = c.duration;
    // A Ref turns empty when its object is destroyed, so it can be tested afterwards where the raw
    // pointer would dangle.
    Ref<Object> ref = o;
    eng->RunFrame(1.0f / 60);  // starts
    EXPECT_EQ(static_cast<bool>(ref), c.gone > 0);
    if (c.gone > 0) {
      // The two waits bracket the end: for 1.5 s the object must still exist after 87 frames and
      // be gone 6 frames later.
      Seconds(c.gone - 0.05f);
      EXPECT_TRUE(ref) << "still there just before";
      Seconds(0.1f);
      EXPECT_FALSE(ref);
    }
  }
}

// One block of the pool serves three shots, so the countdown has to begin afresh at each Spawn. A
// timer left over from the first shot would park the second too early or not at all.
TEST_F(Behaviours, PooledEffectsReturnToThePoolAndCountDownAgain) {
  auto* pool = engine::ObjectPool::Get();
  ASSERT_TRUE(pool->CreatePool("Puff", 1));
  Object* level = Object::Create("Level");
  for (int shot = 0; shot < 3; ++shot) {
    Object* puff = pool->Spawn("Puff", level);
    ASSERT_NE(puff, nullptr);
    eng->RunFrame(1.0f / 60);
    EXPECT_TRUE(puff->ActiveInHierarchy());
    Seconds(0.6f);
    EXPECT_FALSE(puff->ActiveInHierarchy()) << "shot " << shot;
    EXPECT_TRUE(puff->IsAlive()) << "parked, not destroyed";
  }
  // Still 1 after three spawns, which shows that the parked object was reused each time.
  EXPECT_EQ(pool->GetStats("Puff").created, 1);
}

TEST_F(Behaviours, ObjectPoolManagerFillsAndTakesOut) {
  Object* parent = Object::Create("Effects");
  Object* o = Object::Create("Pools");
  // The manager fills its pools when it becomes active, so the object is switched off until
  // lstPool has been set.
  o->SetActive(false);
  auto* m = o->AddComponent<game::ObjectPoolManager>();
  // Each entry holds a count, a template name and a parent. Two Puffs end up taken out under the
  // parent; the missing template adds no child and must not stop the entry before it from working.
  m->lstPool = {{2, "Puff", parent}, {1, "Missing", parent}};
  engine::LogCapture log;
  o->SetActive(true);
  EXPECT_EQ(game::ObjectPoolManager::Instance.Get(), m);
  EXPECT_EQ(parent->ChildCount(), 2u);
  EXPECT_EQ(engine::ObjectPool::Get()->GetStats("Puff").spawned, 2);
  EXPECT_GE(log.Errors(), 1) << "a template that cannot be loaded is reported";
}

// The trigger is set at the start but may be taken only at the exit time, half way through Pop. It
// must stay set until then, which is why Pop is still playing after the first 0.1 s.
TEST_F(Behaviours, QuickAnimPlayerPlaysSetsTheTriggerAndKeepsState) {
  Object* o = Object::Create("Gift");
  auto* a = o->AddComponent<engine::Animator>();
  engine::AnimatorState idle, pop, open;
  idle.name = "Idle";
  pop.name = "Pop";
  pop.loop = true;
  engine::AnimatorTransition t;
  t.to = "Open";
  t.trigger = "Go";
  t.hasExitTime = true;
  t.exitTime = 0.5f;
  pop.transitions = {t};
  open.name = "Open";
  open.loop = true;
  a->states = {idle, pop, open};
  a->parameters = {{"Go", engine::AnimatorParameterType::Trigger}};
  auto* q = o->AddComponent<game::QuickAnimPlayer>();
  q->animName = "Pop";
  q->triggerName = "Go";
  eng->RunFrame(0.1f);
  EXPECT_TRUE(a->IsPlaying("Pop"));
  EXPECT_TRUE(a->keepStateOnDisable);
  Seconds(0.5f);
  EXPECT_TRUE(a->IsPlaying("Open")) << "the trigger set at start is taken";
  // No frame runs between off and on, so the check sees the state straight after re-enabling,
  // before any transition could lead back to Open.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("Open")) << "state kept over a disable";

  Object* bare = Object::Create("Bare");
  bare->AddComponent<game::QuickAnimPlayer>()->animName = "Pop";
  eng->RunFrame(0.1f);  // no animator: nothing happens
}

// The same component drives a UI image on one object and a world sprite on the other. No frame
// runs here, so it must find its target at the call and not rely on having been started.
TEST_F(Behaviours, SpriteSwapLeavesTheLastPicture) {
  Object* tab = Object::Create("Tab");
  auto* image = tab->AddComponent<engine::UIImage>();
  auto* swap = tab->AddComponent<game::SpriteSwap>();
  swap->spriteOn = "UI/TabOn";
  swap->spriteOff = "UI/TabOff";
  swap->SpriteOn();
  EXPECT_EQ(image->sprite, "UI/TabOn");
  swap->SpriteOff();
  EXPECT_EQ(image->sprite, "UI/TabOff");

  Object* world = Object::Create("World");
  auto* sprite = world->AddComponent<engine::SpriteRenderer>();
  auto* swap2 = world->AddComponent<game::SpriteSwap>();
  swap2->spriteOn = "A";
  swap2->spriteOff = "B";
  swap2->SpriteOn();
  EXPECT_EQ(sprite->sprite, "A");
}

TEST_F(Behaviours, MoveOnMouseFollowsAnInjectedRayAndNeverTheGameCamera) {
  struct Case {
    const char* name;
    float ease;
    Vec3 rayDirection;
    float wantX;
  };
  // The pointer moves from x = 0 to x = 2 on the plane y = 0 between two updates.
  const Case cases[] = {
      {"half", 0.5f, {0, -1, 0}, 1.0f},
      {"full", 1.0f, {0, -1, 0}, 2.0f},
      {"ease above 1 counts as 1", 3.0f, {0, -1, 0}, 2.0f},
      {"ray misses the plane", 0.5f, {0, 0, 1}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = Object::Create("Follower");
    auto* m = o->AddComponent<game::MoveOnMouse>();
    m->moveEase = c.ease;
    float pointerX = 0;
    // The pointer is captured by reference, so changing pointerX later moves the ray. From y = 5
    // straight down it meets the plane at x = pointerX; along +z it runs parallel and has no hit.
    m->rayForTests = [&] { return engine::Ray{{pointerX, 5, 0}, c.rayDirection}; };
    // A frame of zero length starts the component without letting any time pass.
    eng->RunFrame(0);
    m->UpdateMovePos({0, 0, 0}, false);  // first reading: remembers where the pointer is
    pointerX = 2;
    // The object moves by the pointer's travel times the ease, held to at most 1: 0.5 * (2 - 0) =
    // 1, and an ease of 3 still gives 2. Without a hit it stays at 0.
    m->UpdateMovePos({0, 0, 0}, true);
    EXPECT_NEAR(o->transform.Position().x, c.wantX, 1e-5f);
    Object::Destroy(o);
  }

  // The game camera's rays run along +z, parallel to the plane: IsAuto never moves the object.
  Object* camObj = Object::Create("Camera");
  camObj->AddComponent<engine::Camera>();
  auto* cc = camObj->AddComponent<game::CameraController>();
  cc->GameCamera = camObj->GetComponent<engine::Camera>();
  Object* o = Object::Create("Follower");
  // A start away from the origin makes a jump to zero show up as well as a drift.
  o->transform.SetPosition({1, 2});
  o->AddComponent<game::MoveOnMouse>()->IsAuto = true;
  Seconds(0.5f);
  EXPECT_EQ(o->transform.Position(), Vec2(1, 2));
}

}  // namespace
