// Once warmed up, a frame of the game allocates nothing on the heap: not while a level waits for
// its stroke, not while the ragdoll follows it past the hazards, not on the result screen. Every
// heap allocation of the game thread is counted, whoever asks for it: operator new and malloc
// alike (Box2D and the C libraries allocate with malloc), through the sanitizer's allocator hooks
// in the sanitizer build and through this program's own malloc otherwise. The counted span covers
// whole frames, drawing included (the test checks that every counted frame was drawn). A frame in
// which a new object appears may allocate for it; hazards spawn from pools, so such frames are
// counted and shown, and must stay rare. SKYHOOK_ALLOC_TRACE=1 prints the call stack of each
// counted allocation.
#include <execinfo.h>
#include <malloc.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "../support/GameRun.h"
#include "AllocStats.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

#if defined(__SANITIZE_ADDRESS__)
#define SKYHOOK_ALLOC_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYHOOK_ALLOC_HOOKS 1
#endif
#endif

namespace {

thread_local bool tCounting = false;
std::atomic<long> gCounted{0};
bool gTrace = false;

void Note() {
  if (!tCounting) return;
  gCounted.fetch_add(1, std::memory_order_relaxed);
  if (gTrace) {
    tCounting = false;  // the trace itself must not count
    void* frames[24];
    int n = backtrace(frames, 24);
    const char line[] = "---- allocation during a counted frame:\n";
    ssize_t ignored = write(2, line, sizeof line - 1);
    (void)ignored;
    backtrace_symbols_fd(frames, n, 2);
    tCounting = true;
  }
}

// Live heap bytes while a peak is measured (see AllocStats.h).
std::atomic<bool> gPeakOn{false};
std::atomic<long long> gLive{0}, gPeak{0};

void Release(void* p) {
  if (p && gPeakOn.load(std::memory_order_relaxed))
    gLive.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

// operator new keeps its own entry point for the peak measurement; it is counted as the malloc it
// makes.
void* Allocate(std::size_t size, std::size_t align = 0) {
  if (size == 0) size = 1;
  void* p = nullptr;
  if (align > alignof(std::max_align_t)) {
    if (posix_memalign(&p, align, (size + align - 1) / align * align) != 0) p = nullptr;
  } else {
    p = std::malloc(size);
  }
  if (!p) throw std::bad_alloc();
  if (gPeakOn.load(std::memory_order_relaxed)) {
    const long long live =
        gLive.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
        static_cast<long long>(malloc_usable_size(p));
    long long peak = gPeak.load(std::memory_order_relaxed);
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
  }
  return p;
}

}  // namespace

namespace allocstats {
void BeginPeak() {
  gLive = 0;
  gPeak = 0;
  gPeakOn = true;
}
long long EndPeak() {
  gPeakOn = false;
  return gPeak.load();
}
}  // namespace allocstats

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}

#if defined(SKYHOOK_ALLOC_HOOKS)
// The sanitizer's allocator serves malloc, calloc, realloc, the aligned forms and operator new;
// it calls this hook for each of them. (Declared here: GCC does not ship the header that has it.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, std::size_t) {
  Note();
}
void OnFree(const volatile void*) {}  // the runtime takes both hooks or none
const bool kHooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}  // namespace
#else
// glibc's allocator under this program's own entry points (operator new above comes through them).
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* malloc(std::size_t size) {
  Note();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  Note();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  Note();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) {
  Note();
  return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
  Note();
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
  Note();
  void* p = __libc_memalign(align, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
namespace {
const bool kHooked = true;
}  // namespace
#endif

namespace {

using testsupport::GameRun;

// Every object of the loaded scenes (not counted: walking the tree allocates).
std::set<const engine::Object*> Objects(GameRun& run) {
  std::set<const engine::Object*> all;
  auto walk = [&](auto& self, engine::Object* o) -> void {
    all.insert(o);
    for (engine::Object* c : o->Children()) self(self, c);
  };
  for (engine::Scene* s : {run.Engine().ActiveScene(), run.Engine().PersistentScene()})
    if (s)
      for (engine::Object* root : s->Roots()) walk(walk, root);
  return all;
}

struct Span {
  long allocations = 0;  // in frames that created no object
  int frames = 0;
  int creatingFrames = 0;  // frames in which a new object appeared
  long drawn = 0;
};

// `frames` frames of the run, one at a time, each counted on its own.
Span CountFrames(GameRun& run, int frames) {
  gTrace = std::getenv("SKYHOOK_ALLOC_TRACE") != nullptr;
  auto* render = run.Engine().GetModule<engine::RenderModule>();
  const long drawnBefore = render ? render->FramesRendered() : 0;
  Span span;
  std::set<const engine::Object*> before = Objects(run);
  for (int i = 0; i < frames; ++i) {
    gCounted = 0;
    tCounting = true;
    run.Frames(1);
    tCounting = false;
    const long counted = gCounted.load();
    std::set<const engine::Object*> after = Objects(run);
    bool created = false;
    for (const engine::Object* o : after) created = created || !before.count(o);
    before.swap(after);
    ++span.frames;
    if (created)
      ++span.creatingFrames;
    else
      span.allocations += counted;
  }
  span.drawn = (render ? render->FramesRendered() : 0) - drawnBefore;
  return span;
}

void ExpectQuiet(const Span& s, const char* phase) {
  SCOPED_TRACE(phase);
  EXPECT_EQ(s.allocations, 0) << "heap allocations in frames that created no object";
  EXPECT_EQ(s.drawn, s.frames) << "every counted frame is drawn";
  EXPECT_LE(s.creatingFrames * 10, s.frames) << "frames that created objects: " << s.creatingFrames;
  if (s.creatingFrames > 0) std::cout << "[ frames   ] " << phase << ": " << s.creatingFrames << " of " << s.frames << " frames created objects\n";
}

// A renderer that asks the heap for memory every frame, in one place of the frame and one way.
enum class Plant { MallocInAFrameHook, NewInAPhysicsStep, CallocWhileDrawing };
void* volatile gPlanted = nullptr;  // so the compiler keeps each allocation

class PlantedAllocation : public engine::Renderer {
 public:
  Plant plant = Plant::MallocInAFrameHook;
  void OnUpdate() override {
    if (plant != Plant::MallocInAFrameHook) return;
    gPlanted = std::malloc(24);
    std::free(gPlanted);
  }
  void OnFixedUpdate() override {
    if (plant != Plant::NewInAPhysicsStep) return;
    gPlanted = new int[6];
    delete[] static_cast<int*>(gPlanted);
  }
  void Draw(engine::Canvas&, const engine::Camera&) override {
    if (plant != Plant::CallocWhileDrawing) return;
    gPlanted = std::calloc(6, 4);
    std::free(gPlanted);
  }
  engine::Color GetColor() const override { return {}; }
  void SetColor(engine::Color) override {}
};

class PlantedAllocationTest : public ::testing::TestWithParam<Plant> {};

// The count sees a frame's allocation wherever in the frame it happens and however it is asked for:
// without this, a quiet count could mean a blind counter.
TEST_P(PlantedAllocationTest, IsCountedInEveryFrameThatMakesIt) {
  ASSERT_TRUE(kHooked) << "the allocation hook is not installed";
  GameRun run(1, SKYHOOK_SOURCE_ASSETS);
  ASSERT_TRUE(run.RunUntil(GameRun::DrawingAllowed, 30)) << "drawing was never allowed";
  run.Frames(30);
  engine::Object* o = engine::Object::Create("PlantedAllocation");
  o->transform.SetPosition(engine::Camera::main()->transform().Position());
  o->AddComponent<PlantedAllocation>()->plant = GetParam();
  run.Frames(2);
  const Span s = CountFrames(run, 12);
  EXPECT_EQ(s.creatingFrames, 0);
  EXPECT_EQ(s.drawn, s.frames);
  // Twelve frames of 1/60 s hold ten physics steps of 0.02 s, give or take one.
  EXPECT_GE(s.allocations, GetParam() == Plant::NewInAPhysicsStep ? 9 : 12);
}

const char* PlantName(Plant p) {
  switch (p) {
    case Plant::MallocInAFrameHook:
      return "MallocInAFrameHook";
    case Plant::NewInAPhysicsStep:
      return "NewInAPhysicsStep";
    case Plant::CallocWhileDrawing:
      return "CallocWhileDrawing";
  }
  return "Unknown";
}
void PrintTo(Plant p, std::ostream* os) {
  *os << PlantName(p);
}

INSTANTIATE_TEST_SUITE_P(Places, PlantedAllocationTest,
                         ::testing::Values(Plant::MallocInAFrameHook, Plant::NewInAPhysicsStep,
                                           Plant::CallocWhileDrawing),
                         [](const ::testing::TestParamInfo<Plant>& i) { return std::string(PlantName(i.param)); });

class FrameAllocTest : public ::testing::TestWithParam<int> {};

TEST_P(FrameAllocTest, WarmFramesAllocateNothingWhileWaitingFollowingAndOnTheResultScreen) {
  ASSERT_TRUE(kHooked) << "the allocation hook is not installed";
  GameRun run(GetParam(), SKYHOOK_SOURCE_ASSETS);
  ASSERT_TRUE(run.RunUntil(GameRun::DrawingAllowed, 30)) << "drawing was never allowed";
  run.Frames(30);
  ExpectQuiet(CountFrames(run, 60), "waiting for the stroke");

  ASSERT_TRUE(run.DrawSolution());
  run.Frames(20);
  ASSERT_FALSE(GameRun::Over()) << "the level should still be playing a moment after the stroke";
  ExpectQuiet(CountFrames(run, 20), "the ragdoll following the stroke");

  ASSERT_TRUE(run.RunUntil(GameRun::Over, 20)) << "no outcome";
  run.Frames(240);  // the result screen comes in and settles
  ExpectQuiet(CountFrames(run, 60), "the result screen");
}

// Levels are picked by what they hold, not by number, since levels renumber as chapters fill: the
// shared templates a level places (none when there is no such level).
std::vector<std::string> Templates(int level) {
  std::ifstream in(std::string(SKYHOOK_SOURCE_ASSETS) + "/StageLevel/Level_" + std::to_string(level) + ".json");
  std::vector<std::string> out;
  if (!in) return out;
  const engine::Json data = engine::Json::parse(in);
  for (const auto& c : data["children"])
    if (c.contains("template")) out.push_back(c["template"].get<std::string>());
  return out;
}
// Its moving hazards: everything but the pieces every level has and the still dangers (sea,
// spikes, no-draw zones); -1 past the last level.
int MovingHazards(const std::vector<std::string>& templates) {
  static const std::set<std::string> still = {
      "Shared/Finish", "Shared/Player", "Shared/Anchor", "Shared/AnchorGreen", "Shared/LineDrawer", "Shared/GamePlay",
      "Shared/Hint", "Shared/TutorialHand", "Shared/Sea", "Shared/Spikes", "Shared/NotDraw"};
  if (templates.empty()) return -1;
  int n = 0;
  for (const std::string& t : templates) n += !still.count(t);
  return n;
}
// A plain level: the first from 4 on with nothing moving and no sea.
int PlainLevel() {
  for (int level = 4;; ++level) {
    const std::vector<std::string> t = Templates(level);
    const int n = MovingHazards(t);
    if (n < 0) return 1;
    if (n == 0 && std::find(t.begin(), t.end(), "Shared/Sea") == t.end()) return level;
  }
}
// The level with the most hazards at work at once (the first of them on a tie).
int BusiestLevel() {
  int best = 1, most = -1;
  for (int level = 1;; ++level) {
    const int n = MovingHazards(Templates(level));
    if (n < 0) return best;
    if (n > most) best = level, most = n;
  }
}

// The first level, a plain one, and the one with the most hazards at work at once.
INSTANTIATE_TEST_SUITE_P(Levels, FrameAllocTest, ::testing::Values(1, PlainLevel(), BusiestLevel()),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Level_" + std::to_string(i.param);
                         });

}  // namespace
