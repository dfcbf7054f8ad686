// Tasks handed to the main thread run before the next frame, in order, including the ones they post.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FrameTasks.h"

namespace {

TEST(FrameTasks, RunInOrderBeforeTheNextFrameAndATaskMayPostMore) {
  engine::Engine eng;
  std::string trace;
  engine::PostFrameTask([&] { trace += "a"; });
  engine::PostFrameTask([&] { throw std::runtime_error("broken task"); });  // logged; the rest still run
  engine::PostFrameTask([&] {
    trace += "b";
    engine::PostFrameTask([&] { trace += "c"; });
  });
  EXPECT_EQ(trace, "");
  eng.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(trace, "abc");
  EXPECT_EQ(engine::RunFrameTasks(), 0);
  engine::PostFrameTask([&] { trace += "d"; });
  EXPECT_EQ(engine::RunFrameTasks(), 1);
  EXPECT_EQ(trace, "abcd");
}

}  // namespace
