#pragma once
// The app shell: command-line flags, the data folder, logging, the preference store, the engine's
// modules and the frame loop. Executables stay thin: parse, set up the game, run.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class IDisplay;

struct ScreenshotRequest {
  float atSeconds = 0;  // game time
  std::string path;
};

struct AppOptions {
  bool headless = false;
  bool frameStats = false;   // print frame statistics (FrameStats) at exit
  bool noRender = false;     // simulate without drawing frames (implies headless); screenshots still drawn
  bool fixedFrames = false;  // every frame is 1/60 s of game time even with a window (replays)
  std::filesystem::path dataDir;    // empty = the XDG data folder
  std::filesystem::path assetsDir;  // empty = the built-in assets folder
  unsigned seed = 0;
  std::optional<float> quitAfter;  // game seconds
  std::vector<ScreenshotRequest> screenshots;
  std::filesystem::path inputScript;  // replayed pointer/key timeline
  std::filesystem::path recordFile;   // records the session's input
  std::string firstScene = "Splash";
  struct {
    int width = 540, height = 960;
  } screen;  // the headless frame's size in pixels, or the window's starting size
  bool help = false;
  // Flags the engine does not know, in order, for the game to read ("--level 5").
  std::vector<std::string> extra;
};

// Parses argv. Unknown "--flag [value]" pairs go to `extra` when `gameFlags` lists them (each entry
// "name" or "name=" for a flag with a value); anything else is an error. Returns false with a
// message in `error`.
bool ParseArgs(int argc, const char* const* argv, const std::vector<std::string>& gameFlags, AppOptions& out,
               std::string& error);
std::string UsageText(const std::string& program, const std::string& gameFlagsHelp);

// $XDG_DATA_HOME/skyhook, or ~/.local/share/skyhook, or ./skyhook-data.
std::filesystem::path DefaultDataDir();

// One game process per data folder: two would overwrite each other's progress. Holds an exclusive
// lock on <dir>/skyhook.lock for its lifetime (released by the system when the process dies, so a
// killed game never leaves a stale lock). A folder the game may only read is locked through a
// read-only descriptor (of the lock file, or of the folder when there is none); a link, FIFO or
// folder in the lock file's place is refused.
class DataFolderLock {
 public:
  // Null with `error` set when another process holds the folder or the lock file cannot be made.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& dir, std::string& error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// Exit status of a game started on a data folder that another game process is using.
inline constexpr int kExitDataFolderBusy = 3;

struct AppHooks {
  // After the engine and its modules exist, before the first scene loads (register types, scenes).
  std::function<void(Engine&, const AppOptions&)> setup;
  // After the loop ends, before the engine shuts down.
  std::function<void(Engine&)> teardown;
};

// Registers every engine component type (physics, render, UI, animation; audio registers itself).
void RegisterEngineTypes();
// Registers the engine's types and adds its modules in frame order: input (display events or the
// --input script), UI, the pointer fed to physics, physics, audio, render (screenshots from
// options), then the object pools. Tests and tools call it to build the same engine the game runs
// on; `display` may be null (headless).
void AddEngineModules(Engine& engine, std::unique_ptr<IDisplay> display, const AppOptions& options);

// Runs the game until it quits (window closed, Application::Quit, or --quit-after). Returns the
// process exit code: 0, 1 when the data folder cannot be made, kExitDataFolderBusy when another
// game process holds it (said on stderr and in its log).
int RunApp(const AppOptions& options, const AppHooks& hooks);

}  // namespace engine
