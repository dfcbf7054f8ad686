// Once warmed up, a frame of the game allocates nothing on the heap: not while a level waits for
// its stroke, not while the ragdoll follows it, not on the result screen. Every operator new of
// this program goes through a counter; the counted span covers whole frames on the game thread,
// drawing included. SKYHOOK_ALLOC_TRACE=1 prints the call stack of each counted allocation.
#include <execinfo.h>
#include <malloc.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "../support/GameRun.h"
#include "AllocStats.h"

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

void* Allocate(std::size_t size, std::size_t align = 0) {
  Note();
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

namespace {

using testsupport::GameRun;

// Heap allocations made by `frames` frames of the run.
long CountFrames(GameRun& run, int frames) {
  gTrace = std::getenv("SKYHOOK_ALLOC_TRACE") != nullptr;
  gCounted = 0;
  tCounting = true;
  run.Frames(frames);
  tCounting = false;
  return gCounted.load();
}

class FrameAllocTest : public ::testing::TestWithParam<int> {};

TEST_P(FrameAllocTest, WarmFramesAllocateNothingWhileWaitingFollowingAndOnTheResultScreen) {
  GameRun run(GetParam(), SKYHOOK_SOURCE_ASSETS);
  ASSERT_TRUE(run.RunUntil(GameRun::DrawingAllowed, 30)) << "drawing was never allowed";
  run.Frames(30);
  EXPECT_EQ(CountFrames(run, 60), 0) << "waiting for the stroke";

  ASSERT_TRUE(run.DrawSolution());
  run.Frames(20);
  ASSERT_FALSE(GameRun::Over()) << "the level should still be playing a moment after the stroke";
  EXPECT_EQ(CountFrames(run, 20), 0) << "the ragdoll following the stroke";

  ASSERT_TRUE(run.RunUntil(GameRun::Over, 20)) << "no outcome";
  run.Frames(240);  // the result screen comes in and settles
  EXPECT_EQ(CountFrames(run, 60), 0) << "the result screen";
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameAllocTest, ::testing::Values(1, 10),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Level_" + std::to_string(i.param);
                         });

}  // namespace
