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

namespace engine {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("skyhook-hostile-" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

TEST(HostileFiles, ReadingRefusesFoldersFifosAndOversizedFiles) {
  TempDir dir;
  fs::create_directory(dir.path / "folder");
  ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
  std::ofstream(dir.path / "big") << std::string(100, 'x');
  std::ofstream(dir.path / "ok") << "hello";
  struct Case {
    const char* name;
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
    if (c.error)
      EXPECT_EQ(error, c.error);
    else
      EXPECT_EQ(text, "hello");
  }
  std::string error;
  EXPECT_FALSE(AppendFileText(dir.path / "fifo", "line\n", error)) << "appending to a FIFO must not wait";
}

TEST(HostileFiles, EveryLoaderLogsOneErrorForAFolderOrAFifo) {
  TempDir dir;
  struct Loader {
    const char* name;
    std::function<bool(const fs::path&)> load;  // true when it (wrongly) produced something usable
  };
  const Loader loaders[] = {
      {"font", [](const fs::path& p) { return Font::Load(p)->Loaded(); }},
      {"sound", [](const fs::path& p) { return AudioClip::Load(p, 48000) != nullptr; }},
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
      LogCapture log;
      EXPECT_FALSE(l.load(file));
      EXPECT_GE(log.Errors(), 1);
      EXPECT_TRUE(log.Contains(file.string())) << log.Text();
    }
  }
}

}  // namespace
}  // namespace engine
