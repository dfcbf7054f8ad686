// Every file the game reads from its data folder and its assets, and every file it writes there,
// against what a hostile or broken folder can hold in its place: a FIFO, a folder, a link to
// /dev/zero, a file far too large, a link leading out of the folder, a dangling link. Each gives a
// clear line in the log and a fallback, ends at once, and nothing is written through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/anim/SkeletonData.h"
#include "engine/app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Image.h"
#include "engine/prefs/Prefs.h"
#include "sdk/Ads.h"
#include "sdk/Services.h"

namespace {

namespace fs = std::filesystem;

// The file's text; empty for anything that is not a readable regular file (never waits on a FIFO).
std::string Slurp(const fs::path& p) {
  std::string text, error;
  engine::ReadFileText(p, text, error);
  return text;
}

// Aborts the test program when one case takes longer than a few seconds: a hang shows as a
// failure naming the case instead of a test that never ends.
class Watchdog {
 public:
  explicit Watchdog(std::string what) : what_(std::move(what)), thread_([this] {
    for (int i = 0; i < 200 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!done_) {
      std::fprintf(stderr, "%s did not finish within 10 s\n", what_.c_str());
      std::abort();
    }
  }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }

 private:
  std::string what_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

enum class Planted { Fifo, Folder, DevZeroLink, Oversize, OutsideLink, DanglingLink };
const char* Name(Planted p) {
  switch (p) {
    case Planted::Fifo: return "a FIFO";
    case Planted::Folder: return "a folder";
    case Planted::DevZeroLink: return "a link to /dev/zero";
    case Planted::Oversize: return "an oversized file";
    case Planted::OutsideLink: return "a link out of the folder";
    case Planted::DanglingLink: return "a dangling link";
  }
  return "?";
}

// What an oversized file of this kind does: it is refused, or (a log) moves aside and starts again.
enum class WhenLarge { Refused, Rotates };

struct Kind {
  const char* name;
  const char* file;     // relative to the folder
  bool inAssets;        // under the assets folder, else the data folder
  std::size_t cap;      // bytes an oversized file exceeds
  WhenLarge large;
  const char* outside;  // a real asset the outside link leads to (copied), or nullptr: a stand-in
  // Uses the file; true when the game took it as good. The log must then name `logged`.
  std::function<bool(const fs::path& data)> use;
  const char* logged;
};

class DataFolderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("skyhook-datafiles-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(data);
    fs::create_directories(assets);
    fs::create_directories(outside);
    engine::Assets::SetRoot(assets);
    sdk::ResetForTests();
    sdk::SetDataDir(data);
  }
  void TearDown() override {
    sdk::WaitForTasks();
    sdk::ResetForTests();
    engine::Assets::SetRoot(SKYHOOK_DEFAULT_ASSETS);
    fs::remove_all(root);
  }
  fs::path root;
  fs::path data = root / "data", assets = root / "assets", outside = root / "elsewhere";
};

std::vector<Kind> Kinds() {
  namespace ads = sdk::ads;
  namespace rc = sdk::remote_config;
  auto asset = [](const char* path) { return engine::Assets::Resolve(path); };
  return {
      {"ad settings", "ads.json", false, engine::kMaxSettingsBytes, WhenLarge::Refused, nullptr,
       [](const fs::path& d) {
         ads::Configure(d, "");
         return ads::CurrentSettings().seed == 77;
       },
       "ads.json: cannot be read"},
      {"remote configuration", "remote_config.json", false, engine::kMaxSettingsBytes, WhenLarge::Refused, nullptr,
       [](const fs::path&) {
         rc::FetchAsync(0, [](rc::FetchTask) {});
         sdk::WaitForTasks();
         rc::FetchAndActivateAsync();
         return rc::GetLong("seed") == 77;
       },
       "remote_config.json: cannot be read"},
      {"template", "Probe.json", true, engine::kMaxJsonAssetBytes, WhenLarge::Refused, "Shared/Hint.json",
       [](const fs::path&) {
         engine::Assets::ClearCache();
         return engine::Assets::LoadTemplate("Probe") != nullptr;
       },
       "Probe.json"},
      {"skeleton", "skeletons/probe.json", true, engine::kMaxJsonAssetBytes, WhenLarge::Refused,
       "skeletons/goal.json",
       [asset](const fs::path&) {
         const fs::path f = asset("skeletons/probe.json");
         return !f.empty() && engine::LoadSkeletonData(f) != nullptr;
       },
       "skeletons/probe.json"},
      {"font", "fonts/probe.ttf", true, engine::kMaxMediaAssetBytes, WhenLarge::Refused, "fonts/DejaVuSans.ttf",
       [asset](const fs::path&) {
         const fs::path f = asset("fonts/probe.ttf");
         return !f.empty() && engine::Font::Load(f)->Loaded();
       },
       "fonts/probe.ttf"},
      {"picture", "Pictures/probe.png", true, engine::kMaxMediaAssetBytes, WhenLarge::Refused,
       "Pictures/PixelRocket.png",
       [asset](const fs::path&) {
         const fs::path f = asset("Pictures/probe.png");
         return !f.empty() && !engine::Image::LoadPng(f).Empty();
       },
       "Pictures/probe.png"},
      {"sound", "Sounds/probe.wav", true, engine::kMaxMediaAssetBytes, WhenLarge::Refused, "Sounds/Button.wav",
       [asset](const fs::path&) {
         const fs::path f = asset("Sounds/probe.wav");
         return !f.empty() && engine::AudioClip::Load(f) != nullptr;
       },
       "Sounds/probe.wav"},
      {"log", "skyhook.log", false, engine::log::kMaxFileBytes, WhenLarge::Rotates, nullptr,
       [](const fs::path& d) {
         engine::log::SetFile(d / "skyhook.log");
         engine::LogInfo("probe line");
         engine::log::CloseFile();
         return Slurp(d / "skyhook.log").find("probe line") != std::string::npos;
       },
       "cannot open log file"},
      {"analytics events", "analytics.jsonl", false, engine::log::kMaxFileBytes, WhenLarge::Rotates, nullptr,
       [](const fs::path& d) {
         sdk::analytics::LogEvent("probe_event");
         return Slurp(d / "analytics.jsonl").find("probe_event") != std::string::npos;
       },
       "cannot append to"},
      {"attribution events", "attribution.jsonl", false, engine::log::kMaxFileBytes, WhenLarge::Rotates, nullptr,
       [](const fs::path& d) {
         sdk::attribution::SendEvent("probe_event", {});
         return Slurp(d / "attribution.jsonl").find("probe_event") != std::string::npos;
       },
       "cannot append to"},
      {"preference store", "prefs.sqlite", false, std::size_t{64} << 20, WhenLarge::Refused, nullptr,
       [](const fs::path& d) {
         engine::PrefStore store;
         store.Open(d / "prefs.sqlite");
         store.SetInt("probe", 1);
         const bool saved = store.Save();
         const bool toFile = !store.File().empty();
         store.Close();
         return saved && toFile;
       },
       "prefs.sqlite"},
  };
}

TEST_F(DataFolderFiles, EachKindRefusesWhatIsPlantedInItsPlace) {
  const Planted planted[] = {Planted::Fifo,     Planted::Folder,      Planted::DevZeroLink,
                             Planted::Oversize, Planted::OutsideLink, Planted::DanglingLink};
  for (const Kind& kind : Kinds()) {
    for (Planted p : planted) {
      const std::string label = std::string(kind.name) + " as " + Name(p);
      SCOPED_TRACE(label);
      const fs::path folder = kind.inAssets ? assets : data;
      const fs::path file = folder / kind.file;
      fs::create_directories(file.parent_path());
      // What an outside link leads to: a file the game would gladly use, were it inside.
      const fs::path target = outside / fs::path(kind.file).filename();
      if (kind.outside) {
        fs::copy_file(fs::path(SKYHOOK_DEFAULT_ASSETS) / kind.outside, target, fs::copy_options::overwrite_existing);
      } else if (std::string(kind.file) == "prefs.sqlite") {
        engine::PrefStore foreign;  // a database with the same table, not the game's own
        foreign.Open(target);
        foreign.SetInt("theirs", 5);
        foreign.Close();
      } else {
        std::ofstream(target) << R"({"seed": 77})";
      }
      const std::string before = Slurp(target);
      switch (p) {
        case Planted::Fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
        case Planted::Folder: fs::create_directory(file); break;
        case Planted::DevZeroLink: fs::create_symlink("/dev/zero", file); break;
        case Planted::Oversize: {
          std::ofstream(file) << R"({"seed": 77})";
          fs::resize_file(file, kind.cap + 1);  // sparse: no disk space taken
          break;
        }
        case Planted::OutsideLink: fs::create_symlink(target, file); break;
        case Planted::DanglingLink: fs::create_symlink(outside / "nothing-here", file); break;
      }
      bool used = false;
      engine::LogCapture log;
      {
        Watchdog watchdog(label);
        used = kind.use(data);
      }
      if (p == Planted::Oversize && kind.large == WhenLarge::Rotates) {
        EXPECT_TRUE(used) << "a full log moves aside and the line lands in a fresh one";
        EXPECT_TRUE(fs::exists(file.string() + ".1"));
        EXPECT_LT(fs::file_size(file), 4096u);
      } else {
        EXPECT_FALSE(used) << log.Text();
        EXPECT_TRUE(log.Contains(kind.logged)) << log.Text();
      }
      EXPECT_EQ(Slurp(target), before) << "nothing is written through a link";
      EXPECT_FALSE(fs::exists(outside / "nothing-here")) << "nothing is created through a dangling link";
      if (std::string(kind.file) == "prefs.sqlite") {
        engine::PrefStore foreign;
        foreign.OpenReadOnly(target);
        EXPECT_FALSE(foreign.HasKey("probe")) << "the game's rows never reach a foreign store";
      }
      fs::remove_all(file);
      fs::remove_all(file.string() + ".1");
      fs::remove_all(target);
    }
  }
}

// The lock is one of the game's files too: a link or a FIFO in its place does not lock anything.
TEST_F(DataFolderFiles, TheLockRefusesALinkOrAFifo) {
  const fs::path lock = data / "skyhook.lock";
  for (Planted p : {Planted::Fifo, Planted::OutsideLink, Planted::DanglingLink}) {
    SCOPED_TRACE(Name(p));
    if (p == Planted::Fifo)
      ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    else
      fs::create_symlink(p == Planted::OutsideLink ? fs::path("/dev/zero") : outside / "nothing-here", lock);
    std::string error;
    Watchdog watchdog(Name(p));
    EXPECT_EQ(engine::DataFolderLock::Acquire(data, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(outside / "nothing-here"));
    fs::remove(lock);
  }
}

}  // namespace
