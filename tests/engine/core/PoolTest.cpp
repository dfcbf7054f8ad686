// Object pools keyed by template: warm-up, take and return, reuse, growth, the limit, scene loads.
#include "CoreTestSupport.h"
#include "engine/core/ObjectPool.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Copies of a template are built ahead by CreatePool and parked, handed out by Spawn and taken
// back by Recycle; the tests follow them through GetStats, the Journal and the spawn and despawn
// counts kept here. The fixture gives the pool module to the engine before any frame runs. The
// last test leaves the module out and goes through the static fallbacks, which build and destroy
// instead.
struct Counter : Component, IPoolable {
  int spawns = 0, despawns = 0;
  void OnSpawn() override { ++spawns; }
  void OnDespawn() override { ++despawns; }
};

class Pools : public coretest::EngineTest {
 protected:
  // The base set-up comes first because it provides the engine. The raw pointer is taken before
  // the move, which leaves the unique_ptr empty.
  void SetUp() override {
    EngineTest::SetUp();
    auto module = std::make_unique<ObjectPool>();
    pool = module.get();
    eng->AddModule(std::move(module));
  }
  // Borrowed: the engine owns the module, so this is valid only while the engine lives.
  ObjectPool* pool = nullptr;
};

TEST_F(Pools, WarmCopiesWaitWithoutHooksAndAreReused) {
  ASSERT_TRUE(pool->CreatePool("T/Inner", 3));
  EXPECT_EQ(pool->GetStats("T/Inner").parked, 3);
  EXPECT_TRUE(Journal().empty()) << "parked copies run no hook before they are first taken";

  Object* parent = Object::Create("Level");
  Object* a = pool->Spawn("T/Inner", parent, {4, 5}, 30);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_EQ(a->transform.LocalPosition(), Vec2(4, 5));
  EXPECT_FLOAT_EQ(a->transform.LocalRotation(), 30);
  EXPECT_EQ(a->GetComponent<Recorder>()->target.Get(), a->Find("Eye")) << "a copy's own references resolve";
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Inner.create"), Journal().end());

  // Added after the first Spawn, so it misses that one: the single spawn counted at the end is the
  // second taking.
  auto* counter = a->AddComponent<Counter>();
  pool->Recycle(a);
  EXPECT_FALSE(a->ActiveInHierarchy());
  EXPECT_EQ(counter->despawns, 1);
  pool->Recycle(a);  // twice: no effect
  EXPECT_EQ(counter->despawns, 1);
  Object* again = pool->Spawn("T/Inner", parent);
  EXPECT_EQ(again, a) << "the last copy returned is the first taken";
  // Takes the two copies still parked; with the reused one all 3 are out and none had to be built.
  for (int i = 0; i < 2; ++i) pool->Spawn("T/Inner", parent);
  EXPECT_EQ(counter->spawns, 1);
  const ObjectPool::Stats s = pool->GetStats("T/Inner");
  EXPECT_EQ(s.created, 3) << "taking and returning builds nothing new";
  EXPECT_EQ(s.spawned, 3);
  EXPECT_EQ(s.parked, 0);
}

TEST_F(Pools, ExhaustionGrowsOrStopsAtTheLimit) {
  ASSERT_TRUE(pool->CreatePool("T/Inner", 1));
  EXPECT_NE(pool->Spawn("T/Inner", nullptr), nullptr);
  EXPECT_NE(pool->Spawn("T/Inner", nullptr), nullptr) << "an empty pool without a limit grows by one";
  EXPECT_EQ(pool->GetStats("T/Inner").created, 2);

  // The third argument is the limit. Both copies exist from the start, so the third Spawn can
  // neither take nor build one and returns null.
  ASSERT_TRUE(pool->CreatePool("T/Outer", 2, 2));
  Object* first = pool->Spawn("T/Outer", nullptr);
  EXPECT_NE(pool->Spawn("T/Outer", nullptr), nullptr);
  LogCapture log;
  EXPECT_EQ(pool->Spawn("T/Outer", nullptr), nullptr);
  EXPECT_EQ(pool->Spawn("T/Outer", nullptr), nullptr);
  EXPECT_EQ(log.Errors(), 1) << "one line per pool, not per refusal";
  pool->Recycle(first);
  EXPECT_EQ(pool->Spawn("T/Outer", nullptr), first) << "a returned copy can be taken again";

  EXPECT_FALSE(pool->CreatePool("T/Missing", 2));
  EXPECT_EQ(pool->Spawn("T/Missing", nullptr), nullptr);
}

TEST_F(Pools, ForeignObjectsAreDestroyedAndDeadCopiesForgotten) {
  Ref<Object> stranger = Object::Create("Stranger");
  // An object that came from no pool is not parked but queued for destruction, hence the frame
  // before the check.
  pool->Recycle(stranger.Get());
  Frames(1);
  EXPECT_FALSE(stranger);

  ASSERT_TRUE(pool->CreatePool("T/Inner", 2));
  Object* out = pool->Spawn("T/Inner", nullptr);
  Object::Destroy(out);
  Frames(1);
  EXPECT_EQ(pool->GetStats("T/Inner").spawned, 0) << "a copy destroyed while out is gone from the pool";
  ASSERT_TRUE(pool->CreatePool("T/Inner", 2));
  // Counts every copy ever built, destroyed ones included: 2 at first, then 1 more, because one
  // was still parked and two were asked for.
  EXPECT_EQ(pool->GetStats("T/Inner").created, 3) << "topped up to two";
}

TEST(PoolFallback, WithoutTheModuleCopiesAreBuiltAndDestroyed) {
  // No fixture here, so the assets folder and the component type are set up by hand.
  Assets::SetRoot(std::string(SKYHOOK_TEST_DATA) + "/assets");
  RegisterType<Recorder>("Recorder");
  Engine eng;
  Ref<Object> copy = ObjectPool::SpawnOrInstantiate("T/Inner", nullptr, {1, 1});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->transform.LocalPosition(), Vec2(1, 1));
  ObjectPool::RecycleOrDestroy(copy.Get());
  // A frame of zero length is enough to carry out the queued destroy.
  eng.RunFrame(0);
  EXPECT_FALSE(copy);
}

}  // namespace
