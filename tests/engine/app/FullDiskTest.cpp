// A store on a full disk or in a read-only folder: the stored progress is still read, nothing
// stored is lost, and saving resumes once the file can be written again. The folders are real
// small file systems (see SmallDisk.h); the lock must work there too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "../../support/SmallDisk.h"
#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

constexpr const char* kRecord = R"({"LevelIndex":2,"Coin":35})";

// The player's progress after one win, saved and closed like a game that quit.
void SaveOneWin(const std::filesystem::path& file) {
  PrefStore s;
  ASSERT_TRUE(s.Open(file));
  s.SetString("record", kRecord);
  ASSERT_TRUE(s.Save());
}

TEST(PrefsFullDisk, AFullDiskShowsTheStoredProgressAndSavesOnceThereIsSpace) {
  testsupport::SmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const auto file = disk.Path() / "prefs.sqlite";
  SaveOneWin(file);
  disk.Fill();
  {
    LogCapture log;
    std::string lockError;
    EXPECT_NE(DataFolderLock::Acquire(disk.Path(), lockError), nullptr) << lockError;
    PrefStore store;
    store.Open(file);
    EXPECT_EQ(store.GetString("record"), kRecord) << "a full disk once showed a fresh game: " << log.Text();
    EXPECT_FALSE(store.CanSave());
    store.SetString("record", R"({"LevelIndex":3,"Coin":60})");
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.GetString("record"), R"({"LevelIndex":3,"Coin":60})") << "play goes on in memory";
    disk.Free();
    EXPECT_TRUE(store.Save()) << log.Text();
    EXPECT_TRUE(store.CanSave());
  }
  PrefStore again;
  again.OpenReadOnly(file);
  EXPECT_EQ(again.GetString("record"), R"({"LevelIndex":3,"Coin":60})");
}

TEST(PrefsFullDisk, AReadOnlyFolderShowsTheStoredProgressLocksAndSavesOnceWritable) {
  testsupport::SmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const auto file = disk.Path() / "prefs.sqlite";
  SaveOneWin(file);
  for (bool lockFileExists : {false, true}) {
    SCOPED_TRACE(lockFileExists ? "with a lock file" : "without a lock file");
    if (lockFileExists) {
      std::string error;
      ASSERT_NE(DataFolderLock::Acquire(disk.Path(), error), nullptr) << error;
    }
    ASSERT_TRUE(disk.SetReadOnly(true));
    std::string lockError;
    auto lock = DataFolderLock::Acquire(disk.Path(), lockError);
    EXPECT_NE(lock, nullptr) << "a read-only folder once refused to start: " << lockError;
    if (lock) {
      std::string second;
      EXPECT_EQ(DataFolderLock::Acquire(disk.Path(), second), nullptr) << "still one process per folder";
    }
    LogCapture log;
    PrefStore store;
    store.Open(file);
    EXPECT_EQ(store.GetString("record"), kRecord) << log.Text();
    EXPECT_FALSE(store.CanSave());
    store.SetInt("coins", 70);
    EXPECT_FALSE(store.Save());
    ASSERT_TRUE(disk.SetReadOnly(false));
    EXPECT_TRUE(store.Save()) << log.Text();
    store.Close();
    PrefStore again;
    again.OpenReadOnly(file);
    EXPECT_EQ(again.GetInt("coins"), 70);
    EXPECT_EQ(again.GetString("record"), kRecord);
  }
}

// A save that failed on a full disk stays pending; once there is room, SIGTERM commits it and the
// game exits with 0 (it used to die at once, exit 143, and the save was lost).
TEST(PrefsFullDisk, SigtermAfterSpaceIsFreedCommitsThePendingSaveAndExitsWithZero) {
  testsupport::SmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const auto file = disk.Path() / "prefs.sqlite";
  SaveOneWin(file);
  disk.Fill();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    log::SetQuiet(true);
    AppOptions options;
    options.headless = options.noRender = true;
    options.dataDir = disk.Path();
    options.firstScene = "NoScene";
    AppHooks hooks;
    hooks.setup = [&](Engine&, const AppOptions&) {
      Prefs::SetInt("coins", 99);
      const char answer = Prefs::Save() ? 'y' : 'n';
      if (::write(ready[1], &answer, 1) != 1) _exit(2);
    };
    _exit(RunApp(options, hooks));
  }
  ::close(ready[1]);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(answer, 'n') << "the save fails while the disk is full";
  disk.Free();
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  if (WIFEXITED(status)) EXPECT_EQ(WEXITSTATUS(status), 0);
  PrefStore again;
  again.OpenReadOnly(file);
  EXPECT_EQ(again.GetInt("coins"), 99) << "the pending save landed";
  EXPECT_EQ(again.GetString("record"), kRecord);
}

}  // namespace
}  // namespace engine
