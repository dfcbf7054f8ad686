#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One data folder has one game at a time: a second one on it says so and stops, so that two games
// cannot roll each other's progress back.
TEST(DataFolderLock, ASecondGameOnTheSameFolderSaysSoAndStops) {
  // The process id in the name keeps test processes that run at the same time off each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("skyhook-lock-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  AppOptions options;
  options.headless = true;
  options.dataDir = dir;
  options.firstScene = "NoSuchScene";
  // Ends the last run, which gets the lock and would otherwise keep going.
  options.quitAfter = 0.05f;
  {
    std::string error;
    // Must stay alive until the end of this block, because destroying it releases the lock.
    auto first = DataFolderLock::Acquire(dir, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(DataFolderLock::Acquire(dir, error), nullptr);
    EXPECT_EQ(error, "another skyhook process is using it");

    LogCapture log;
    EXPECT_EQ(RunApp(options, {}), kExitDataFolderBusy);
    EXPECT_TRUE(log.Contains("another skyhook process is using it; not starting")) << log.Text();
    EXPECT_NE(ReadAll(dir / "skyhook.log").find("another skyhook process is using it"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "the store is not touched";
  }
  LogCapture log;
  EXPECT_EQ(RunApp(options, {}), 0) << "free again once the first game is gone";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
