// Frame statistics and the flags that ask for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/FrameStats.h"

namespace {

using engine::FrameStats;

TEST(FrameStatsTest, PercentilesComeFromTheWholeRunAndTheMaximumIsExact) {
  FrameStats stats;
  // 98 frames of 16.7 ms, one of 20 ms, one of 40 ms: the 99th percentile is the 20 ms frame.
  for (int i = 0; i < 98; ++i) stats.AddInterval(0.0167, false);
  stats.AddInterval(0.020, false);
  stats.AddInterval(0.040123, false);
  // Times go in as seconds and come out as milliseconds. The percentiles are read from histogram
  // bins and need a tolerance, while the maximum and the mean are kept exactly: (1636.6 + 20 +
  // 40.123) / 100 = 16.96723.
  const FrameStats::Summary s = stats.Interval();
  EXPECT_EQ(s.count, 100);
  EXPECT_NEAR(s.p50, 16.7, 0.011);
  EXPECT_NEAR(s.p99, 20.0, 0.011);
  EXPECT_DOUBLE_EQ(s.max, 40.123);
  EXPECT_NEAR(s.mean, (98 * 16.7 + 20.0 + 40.123) / 100, 1e-9);
  EXPECT_EQ(stats.IntervalsOver(33.0), 1);
}

TEST(FrameStatsTest, LoadFramesAndTheIntervalAfterThemAreCountedApart) {
  FrameStats stats;
  stats.AddWork(0.002, false);
  stats.AddWork(0.150, true);
  // The true flag marks an interval that follows a load. At 151 ms it would count as over 33 ms,
  // but it is kept out of that figure and out of the summary.
  stats.AddInterval(0.151, true);
  stats.AddInterval(0.0167, false);
  EXPECT_EQ(stats.Work().count, 1);
  EXPECT_DOUBLE_EQ(stats.Work().max, 2.0);
  EXPECT_EQ(stats.Interval().count, 1);
  EXPECT_EQ(stats.LoadFrames(), 1);
  // The load maximum comes from the work time of 150 ms, not from the interval of 151 ms.
  EXPECT_DOUBLE_EQ(stats.LoadMaxMs(), 150.0);
  EXPECT_EQ(stats.IntervalsOver(33.0), 0);
}

TEST(FrameStatsTest, WakeUpLatenessIsReportedOnlyWhenFramesSlept) {
  FrameStats stats;
  stats.AddInterval(0.0167, false);
  stats.AddWork(0.002, false);
  EXPECT_EQ(stats.Report().find("late"), std::string::npos) << "headless frames never sleep";
  for (int i = 0; i < 99; ++i) stats.AddLateness(0.0001);
  stats.AddLateness(0.0042);
  // A percentile is the middle of its bin, so 0.1 ms reads as about 0.105.
  EXPECT_NEAR(stats.Lateness().p50, 0.105, 0.006);
  EXPECT_DOUBLE_EQ(stats.Lateness().max, 4.2);
  EXPECT_NE(stats.Report().find("  late     mean"), std::string::npos) << stats.Report();
}

TEST(FrameStatsTest, ExtremesStayInRange) {
  FrameStats stats;
  EXPECT_EQ(stats.Interval().count, 0);
  // An empty run gives zeros, so callers need not check the count first.
  EXPECT_EQ(stats.Interval().p99, 0.0);
  stats.AddInterval(-1.0, false);  // a clock going backwards counts as no time
  stats.AddInterval(5.0, false);   // past the histogram: the last bin, the exact maximum
  const FrameStats::Summary s = stats.Interval();
  // The negative interval was stored as 0, which reads back as the middle of the first bin.
  EXPECT_NEAR(s.p50, 0.005, 1e-9);
  EXPECT_DOUBLE_EQ(s.max, 5000.0);
  EXPECT_LE(s.p99, s.max);
  EXPECT_NE(stats.Report().find("intervals over 33 ms: 1"), std::string::npos);
}

// An empty folder name once meant the default folder, silently: a script's unset variable played
// on the player's own progress.
TEST(AppFlagsTest, AnEmptyDataFolderIsAnError) {
  const char* argv[] = {"skyhook", "--data-dir", ""};
  engine::AppOptions options;
  std::string error;
  EXPECT_FALSE(engine::ParseArgs(3, argv, {}, options, error));
  EXPECT_EQ(error, "--data-dir needs a folder, got an empty text");
}

TEST(AppFlagsTest, NoRenderRunsHeadlessAndFrameStatsIsAsked) {
  const char* argv[] = {"skyhook", "--no-render", "--frame-stats"};
  engine::AppOptions options;
  std::string error;
  ASSERT_TRUE(engine::ParseArgs(3, argv, {}, options, error)) << error;
  EXPECT_TRUE(options.noRender);
  EXPECT_TRUE(options.headless);
  EXPECT_TRUE(options.frameStats);

  engine::AppOptions plain;
  const char* none[] = {"skyhook", "--headless"};
  ASSERT_TRUE(engine::ParseArgs(2, none, {}, plain, error));
  // The implication goes one way: no-render turns headless on, but headless alone leaves no-render
  // off.
  EXPECT_FALSE(plain.noRender);
  EXPECT_FALSE(plain.frameStats);
}

}  // namespace
