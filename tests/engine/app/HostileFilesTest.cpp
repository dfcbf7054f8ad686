// Files that exist but cannot be read: every loader gives its one error line and a safe result,
// never an exception, a hang or a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Image.h"
#include "engine/render/InputModule.h"
#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A scratch folder that lives as long as the object; the destructor also runs when a failed ASSERT
// leaves the test early. The name depends only on the process id, so two objects alive at once
// would share one folder, and the first to go would delete it under the other.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("skyhook-hostile-" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

TEST(HostileFiles, ReadingRefusesFoldersFifosAndOversizedFiles) {
  TempDir dir;
  fs::create_directory(dir.path / "folder");
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a reader that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
  // The stream is a temporary: it is flushed and closed at the end of the statement, so the file
  // is complete before it is read.
  std::ofstream(dir.path / "big") << std::string(100, 'x');
  std::ofstream(dir.path / "ok") << "hello";
  struct Case {
    const char* name;
    // The limit itself is still allowed: "ok" has 5 bytes and passes with 5, while "big" has 100
    // and is refused with 99.
    size_t limit;
    const char* error;  // nullptr: reads
  } cases[] = {{"folder", 1000, "is a folder, not a file"},
               {"fifo", 1000, "is not a regular file"},
               {"missing", 1000, "No such file or directory"},
               {"big", 99, "is larger than 99 bytes"},
               {"ok", 5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text, error;
    const bool ok = ReadFileText(dir.path / c.name, text, error, c.limit);
    EXPECT_EQ(ok, c.error == nullptr);
    // The error is compared whole and holds no path. Naming the file is left to the loaders, whose
    // log lines are checked for it in the next test.
    if (c.error)
      EXPECT_EQ(error, c.error);
    else
      EXPECT_EQ(text, "hello");
  }
  std::string error;
  // Opening a FIFO for appending normally waits for a reader, and there is none.
  EXPECT_FALSE(AppendFileText(dir.path / "fifo", "line\n", error)) << "appending to a FIFO must not wait";
}

TEST(HostileFiles, EveryLoaderLogsOneErrorForAFolderOrAFifo) {
  TempDir dir;
  struct Loader {
    const char* name;
    // Loaders show failure in different ways: a null pointer, an empty optional, false, or an
    // object that reports itself as empty or not loaded. Each lambda turns its own form into one
    // bool.
    std::function<bool(const fs::path&)> load;  // true when it (wrongly) produced something usable
  };
  const Loader loaders[] = {
      {"font", [](const fs::path& p) { return Font::Load(p)->Loaded(); }},
      {"sound", [](const fs::path& p) { return AudioClip::Load(p) != nullptr; }},
      {"skeleton", [](const fs::path& p) { return LoadSkeletonData(p) != nullptr; }},
      {"picture", [](const fs::path& p) { return !Image::LoadPng(p).Empty(); }},
      {"json",
       [](const fs::path& p) {
         Json j;
         return Assets::ReadJsonFile(p, j);
       }},
      {"input script", [](const fs::path& p) { return InputScript::Load(p).has_value(); }},
  };
  for (const char* kind : {"folder", "fifo"}) {
    const fs::path file = dir.path / kind;
    if (std::string(kind) == "fifo")
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else
      fs::create_directory(file);
    for (const Loader& l : loaders) {
      SCOPED_TRACE(std::string(kind) + " as " + l.name);
      // A new capture for each loader, so that an error from the one before cannot count for this
      // one.
      LogCapture log;
      EXPECT_FALSE(l.load(file));
      EXPECT_GE(log.Errors(), 1);
      EXPECT_TRUE(log.Contains(file.string())) << log.Text();
    }
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every asset path in data is confined to the assets folder; a level once read /etc/passwd as a
// skeleton.
TEST(HostileFiles, AssetPathsThatLeaveTheAssetsFolderAreRefused) {
  // The paths break the rule in different ways: an absolute path, a climb at the start, a climb
  // hidden behind a folder, and a backslash. In the third, the first ".." only undoes "skeletons"
  // and the second one leaves. The last has no ".." at all and is refused for its separator.
  for (const char* path :
       {"/etc/passwd", "../assets/fonts/DejaVuSans.ttf", "skeletons/../../x.json", "fonts\\DejaVuSans.ttf"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_TRUE(Assets::Resolve(path).empty());
    EXPECT_TRUE(LoadPicture(path)->Empty());
    EXPECT_EQ(LoadFont(path), LoadFont("fonts/DejaVuSans.ttf")) << "its text falls back to a bundled font";
    EXPECT_EQ(GetSkeletonData(path), nullptr);
    EXPECT_EQ(Assets::LoadTemplate(path), nullptr);
    // The refusal must come before the file system is tried, so the log holds the refusal and
    // neither of the messages about a failed open or load.
    EXPECT_TRUE(log.Contains("leaves the assets folder; refused")) << log.Text();
    EXPECT_FALSE(log.Contains("cannot open") || log.Contains("cannot load"))
        << "nothing was opened: " << log.Text();
  }
  // The counterpart: an ordinary relative path still resolves, so the checks above cannot pass
  // merely because Resolve refuses everything.
  EXPECT_FALSE(Assets::Resolve("fonts/DejaVuSans.ttf").empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The log stays bounded even when an error repeats every frame: repeats are counted, not written
// again, and the file rotates.
TEST(HostileFiles, TheLogCountsRepeatsAndRotates) {
  TempDir dir;
  const fs::path file = dir.path / "skyhook.log";
  log::SetQuiet(true);
  log::SetFile(file);
  // The first of the 500 lines is written and the other 499 are only counted. The different line
  // that follows ends the run, which is why the count stands before it in the file.
  for (int i = 0; i < 500; ++i) LogError("the same thing again");
  LogInfo("something else");
  log::CloseFile();
  std::string text, error;
  ASSERT_TRUE(ReadFileText(file, text, error)) << error;
  EXPECT_EQ(
      text,
      "[error] the same thing again\n[error] (the line above came 499 more times)\n[info] something else\n");

  log::SetFile(file);
  const std::string line(99, 'x');
  // With "[info] ", the final digit and the newline, a line takes 7 + 99 + 1 + 1 = 108 bytes.
  // Limit / 100 + 10 such lines come to about 1.08 times the limit: enough to rotate once, too few
  // for a second time.
  const size_t lines = log::kMaxFileBytes / 100 + 10;
  // The last digit alternates so that no line equals the one before it. Equal lines would be
  // counted instead of written, and the file would never fill.
  for (size_t i = 0; i < lines; ++i) LogInfo(line + std::to_string(i % 2));
  log::CloseFile();
  log::SetQuiet(false);
  EXPECT_TRUE(fs::exists(dir.path / "skyhook.log.1"));
  EXPECT_LE(fs::file_size(file), log::kMaxFileBytes);
  // The 200 extra bytes leave room for one 108-byte line beyond the limit.
  EXPECT_LE(fs::file_size(dir.path / "skyhook.log.1"), log::kMaxFileBytes + 200);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A folder named skyhook.log.1 once blocked rotation without a word, and the log grew past 5 MB.
TEST(HostileFiles, ALogThatCannotRotateUsesAnotherNameOrStartsAgain) {
  struct Case {
    int blocked;          // skyhook.log.1 .. .N are folders
    const char* movedTo;  // nullptr: no name was free
    const char* said;
  } cases[] = {{1, "skyhook.log.2", "skyhook.log.1 is not a file; skyhook.log moved to skyhook.log.2 instead"},
               {9, nullptr, "no free name from .1 to .9); it starts again empty"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    // Created inside the loop, so the folders blocking the first case are gone before the second
    // one starts under the same path.
    TempDir dir;
    const fs::path file = dir.path / "skyhook.log";
    // With 1, only the first name is taken and the log moves to .2. With 9, every name it may try
    // is a folder, so the old lines are given up to keep the size bounded.
    for (int n = 1; n <= c.blocked; ++n) fs::create_directory(file.string() + "." + std::to_string(n));
    log::SetQuiet(true);
    log::SetFile(file);
    const std::string line(99, 'x');
    // About 2.16 times the limit, so the log has to rotate twice and meets the blocked name both
    // times.
    for (size_t i = 0; i < 2 * (log::kMaxFileBytes / 100) + 10; ++i) LogInfo(line + std::to_string(i % 2));
    log::CloseFile();
    log::SetQuiet(false);
    EXPECT_LE(fs::file_size(file), log::kMaxFileBytes);
    if (c.movedTo) EXPECT_LE(fs::file_size(dir.path / c.movedTo), log::kMaxFileBytes + 200);
    std::string text, error;
    ASSERT_TRUE(ReadFileText(file, text, error)) << error;
    // First and last match are the same place when the message occurs once in the current file,
    // even after two rotations. They also agree when it is absent, which the next check rules out.
    EXPECT_EQ(text.find(c.said), text.rfind(c.said)) << "one line each time";
    EXPECT_NE(text.find(c.said), std::string::npos) << text.substr(0, 300);
  }
}

}  // namespace
}  // namespace engine
