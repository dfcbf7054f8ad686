#include "engine/app/App.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/anim/SkeletonComponent.h"
#include "engine/app/FrameStats.h"
#include "engine/audio/AudioModule.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Time.h"
#include "engine/gfx/Display.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

namespace engine {

std::filesystem::path DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "skyhook";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/skyhook";
  return "skyhook-data";
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& dir,
                                                        std::string& error) {
  const std::filesystem::path file = dir / "skyhook.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  bool folder = false;
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == ENOSPC || errno == EDQUOT)) {
    // A folder the game may only read still shows the stored progress, so it still locks: a
    // read-only descriptor takes the lock as well, and without a lock file the folder itself does.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folder = true;
    }
  }
  if (fd < 0) {
    error = "cannot open " + file.string() + " (" +
            (errno == ELOOP ? std::string("it is a link") : std::string(std::strerror(errno))) + ")";
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))) {
    error = file.string() + " is not a regular file";
    ::close(fd);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK ? "another skyhook process is using it" : std::string(std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

namespace {
// SIGTERM and SIGINT end the game like a quit: the loop stops at the next frame and the pending
// saves are committed before it exits with 0.
std::atomic<int> gQuitSignal{0};
extern "C" void OnQuitSignal(int sig) {
  gQuitSignal.store(sig);
}
void CatchQuitSignals() {
#ifndef __EMSCRIPTEN__
  gQuitSignal.store(0);
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
#endif
}
bool QuitSignalled() {
  const int sig = gQuitSignal.load();
  if (sig == 0) return false;
  static std::atomic<bool> said{false};
  if (!said.exchange(true)) LogInfo(std::string(sig == SIGTERM ? "SIGTERM" : "SIGINT") + ": quitting, saving first");
  return true;
}

bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
}  // namespace

bool ParseArgs(int argc, const char* const* argv, const std::vector<std::string>& gameFlags, AppOptions& out,
               std::string& error) {
  auto needValue = [&](int& i, std::string& value) {
    if (i + 1 >= argc) {
      error = std::string(argv[i]) + " needs a value";
      return false;
    }
    value = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], v;
    if (a == "--help" || a == "-h")
      out.help = true;
    else if (a == "--headless")
      out.headless = true;
    else if (a == "--frame-stats")
      out.frameStats = true;
    else if (a == "--no-render")
      out.headless = out.noRender = true;
    else if (a == "--fixed-frames")
      out.fixedFrames = true;
    else if (a == "--data-dir") {
      if (!needValue(i, v)) return false;
      if (v.empty()) {
        error = "--data-dir needs a folder, got an empty text";
        return false;
      }
      out.dataDir = v;
    } else if (a == "--assets") {
      if (!needValue(i, v)) return false;
      out.assetsDir = v;
    } else if (a == "--seed") {
      if (!needValue(i, v)) return false;
      try {
        out.seed = static_cast<unsigned>(std::stoul(v));
      } catch (...) {
        error = "--seed needs a whole number, got '" + v + "'";
        return false;
      }
    } else if (a == "--quit-after") {
      float s = 0;
      if (!needValue(i, v)) return false;
      if (!ParseFloat(v, s) || s < 0) {
        error = "--quit-after needs seconds >= 0, got '" + v + "'";
        return false;
      }
      out.quitAfter = s;
    } else if (a == "--screenshot-at") {
      if (!needValue(i, v)) return false;
      size_t colon = v.find(':');
      float s = 0;
      if (colon == std::string::npos || !ParseFloat(v.substr(0, colon), s) || colon + 1 >= v.size()) {
        error = "--screenshot-at needs SECONDS:PATH, got '" + v + "'";
        return false;
      }
      out.screenshots.push_back({s, v.substr(colon + 1)});
    } else if (a == "--input") {
      if (!needValue(i, v)) return false;
      out.inputScript = v;
    } else if (a == "--record") {
      if (!needValue(i, v)) return false;
      out.recordFile = v;
    } else if (a == "--scene") {
      if (!needValue(i, v)) return false;
      out.firstScene = v;
    } else if (a == "--screen") {
      if (!needValue(i, v)) return false;
      int w = 0, h = 0;
      char x = 0, rest = 0;
      if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 16 || h < 16 ||
          w > 8192 || h > 8192) {
        error = "--screen needs WIDTHxHEIGHT in pixels (16 to 8192), got '" + v + "'";
        return false;
      }
      out.screen = {w, h};
    } else {
      bool known = false;
      for (auto& g : gameFlags) {
        bool withValue = !g.empty() && g.back() == '=';
        std::string name = withValue ? g.substr(0, g.size() - 1) : g;
        if (a != name) continue;
        known = true;
        out.extra.push_back(a);
        if (withValue) {
          if (!needValue(i, v)) return false;
          out.extra.push_back(v);
        }
      }
      if (!known) {
        error = "unknown flag '" + a + "' (see --help)";
        return false;
      }
    }
  }
  return true;
}

std::string UsageText(const std::string& program, const std::string& gameFlagsHelp) {
  return "usage: " + program +
         " [flags]\n"
         "  --headless             no window, no audio device, fixed 1/60 s frames, as fast as possible\n"
         "  --no-render            headless without drawing frames (screenshots are still drawn)\n"
         "  --frame-stats          print frame interval and work statistics at exit\n"
         "  --fixed-frames         every frame is 1/60 s of game time, also with a window\n"
         "  --data-dir DIR         preference store, logs and event logs (default: " +
         DefaultDataDir().string() +
         ")\n"
         "  --assets DIR           the assets folder (default: the installed one next to the binary,\n"
         "                         else the source tree's assets/)\n"
         "  --seed N               seed of the random generator\n"
         "  --quit-after SECONDS   quit after this much game time\n"
         "  --screenshot-at S:PATH write the frame shown at game time S as PNG (repeatable)\n"
         "  --input FILE           replay a JSON timeline of pointer events and key presses\n"
         "                         (at most 64 MB and 1000000 events)\n"
         "  --record FILE          record this session's input in the same format\n"
         "  --scene NAME           first scene (default Splash)\n"
         "  --screen WxH           the screen's size in pixels (default 540x960), e.g. 1170x2532 for\n"
         "                         a tall phone: the headless frame, or the window's starting size\n" +
         gameFlagsHelp + "  --help                 this text\n";
}

namespace {
// Feeds the primary pointer to physics for the pointer-over-collider hooks; the UI blocks the
// world below it. Runs after input and UI, before physics delivers the hooks.
class PointerToPhysics final : public EngineModule {
 public:
  void OnFrameBegin(float) override {
    Camera* cam = Camera::main();
    if (!cam || IsPointerOverUI()) {
      Physics2D::ClearPointer();
      return;
    }
    Physics2D::SetPointer(cam->ScreenToWorldPoint(Input::PointerPosition()), Input::GetPointer());
  }
};
}  // namespace

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimComponents();
}

void AddEngineModules(Engine& engine, std::unique_ptr<IDisplay> display, const AppOptions& options) {
  RegisterEngineTypes();
  // Input first: its frame-begin step feeds the pointer state every later step reads. The render
  // module owns the display; the input module only polls it and dies first.
  auto input = std::make_unique<InputModule>(display.get());
  if (!options.inputScript.empty()) input->LoadScript(options.inputScript);
  if (!options.recordFile.empty()) input->StartRecording(options.recordFile);
  engine.AddModule(std::move(input));
  // The UI reads the pointer after Input::BeginFrame and draws as a layer over the world.
  engine.AddModule(std::make_unique<UiModule>());
  engine.AddModule(std::make_unique<PointerToPhysics>());
  engine.AddModule(std::make_unique<PhysicsModule>());
  engine.AddModule(std::make_unique<AudioModule>(options.headless));
  auto render = std::make_unique<RenderModule>(std::move(display));
  render->SetDrawFrames(!options.noRender);
  for (const ScreenshotRequest& shot : options.screenshots)
    render->ScheduleScreenshot(shot.atSeconds, shot.path);
  engine.AddModule(std::move(render));
  engine.AddModule(std::make_unique<ObjectPool>());
}

namespace {

// One run of the game, from the data folder to the last frame. It lives on the heap: in the
// browser the frames run from the page's main loop after RunApp has returned to it, so nothing a
// frame touches may live on RunApp's stack.
class AppRun {
 public:
  using Clock = std::chrono::steady_clock;

  AppRun(const AppOptions& options, const AppHooks& hooks) : options_(options), hooks_(hooks) {}

  // Opens the data folder, the store and the engine and loads the first scene. False with the exit
  // code in `code` when the game cannot start.
  bool Start(int& code) {
    dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) {
      LogError("cannot create the data folder " + dataDir_.string() + ": " + ec.message());
      code = 1;
      return false;
    }
    log::SetFile(dataDir_ / "skyhook.log");
    std::string lockError;
    lock_ = DataFolderLock::Acquire(dataDir_, lockError);
    if (!lock_) {
      LogError("the data folder " + dataDir_.string() + " cannot be used: " + lockError + "; not starting");
      log::CloseFile();
      code = kExitDataFolderBusy;
      return false;
    }
    if (!options_.assetsDir.empty()) Assets::SetRoot(options_.assetsDir);
    LogInfo("skyhook starting; data folder " + dataDir_.string() + ", assets " + Assets::Root().string() +
            (options_.headless ? ", headless" : ""));
    if (!std::filesystem::is_directory(Assets::Root() / "Scenes"))
      LogError("no assets in " + Assets::Root().string() + "; pass the assets folder with --assets DIR");
    Prefs::Open(dataDir_ / "prefs.sqlite");

    engine_ = std::make_unique<Engine>(EngineConfig{options_.headless, options_.seed});
    // Headless runs draw a portrait phone screen at half the design size (or --screen) into
    // memory. A window starts at that size; its frames are drawn at its size in the screen's own
    // pixels, in the shape FrameSizeFor picks (the whole of a tall phone, bars on a wide window).
    Screen::SetSize(options_.screen.width, options_.screen.height);
    std::unique_ptr<IDisplay> display;
    if (!options_.headless) {
      DisplayOptions window;
      window.windowSize = window.framebufferSize = {options_.screen.width, options_.screen.height};
      display = CreateSdlDisplay(window);
    }
    windowed_ = display != nullptr;
    display_ = display.get();
    FollowDisplay();
    AddEngineModules(*engine_, std::move(display), options_);
    AppLifecycle::ResetForTests();
    pauseListener_ = AppLifecycle::AddPauseListener([](bool paused) {
      LogInfo(paused ? "app paused" : "app resumed");
      if (AudioModule* audio = AudioModule::Find()) audio->SetPauseAll(paused);
    });
    if (windowed_) Application::SetTargetFrameRate(60);
    CatchQuitSignals();  // after the window, whose library sets handlers of its own
    if (hooks_.setup) hooks_.setup(*engine_, options_);
    if (engine_->HasScene(options_.firstScene))
      engine_->LoadScene(options_.firstScene);
    else
      LogError("first scene '" + options_.firstScene + "' not found; running an empty scene");
    frameStart_ = previousStart_ = due_ = Clock::now();
    return true;
  }

  bool Windowed() const { return windowed_; }

  // Runs one frame; false once the game should stop.
  bool Frame() {
    if (Application::quitRequested() || QuitSignalled()) return false;
    const double interval = std::chrono::duration<double>(frameStart_ - previousStart_).count();
    const float dt = windowed_ && !options_.fixedFrames ? static_cast<float>(interval) : 1.0f / 60.0f;
    if (!first_) stats_.AddInterval(interval, previousLoaded_);
    const Scene* scene = engine_->ActiveScene();
    FollowDisplay();
    engine_->RunFrame(dt);
    workEnd_ = Clock::now();
    previousLoaded_ = engine_->ActiveScene() != scene;
    stats_.AddWork(std::chrono::duration<double>(workEnd_ - frameStart_).count(), previousLoaded_);
    if (first_) {
      const double ms = std::chrono::duration<double, std::milli>(workEnd_ - startedAt_).count();
      LogInfo("first frame " + std::string(windowed_ ? "shown" : "done") + " " +
              std::to_string(std::lround(ms)) + " ms after start");
    }
    first_ = false;
    if (options_.quitAfter && Time::time() >= *options_.quitAfter - 1e-4f) return false;
    return !Application::quitRequested() && !QuitSignalled();
  }

  // The next frame begins: measured from here.
  void NextFrame() {
    previousStart_ = frameStart_;
    frameStart_ = Clock::now();
    if (paced_) stats_.AddLateness(std::chrono::duration<double>(frameStart_ - due_).count());
    paced_ = false;
  }

  // With a window a frame sleeps the frame length minus the time since it began. Frames are due
  // one frame length apart, so a late wake-up is made up by the next frame instead of adding up; a
  // frame more than a whole frame late starts the schedule again from now.
  void Pace() {
    const int fps = Application::targetFrameRate();
    if (windowed_ && fps > 0) {
      const auto length =
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      due_ += length;
      if (due_ + length < workEnd_) due_ = workEnd_;
      std::this_thread::sleep_until(due_);
      paced_ = true;
    }
  }

  // After the last frame: statistics, the game's teardown, the final save. Returns the exit code.
  int Finish() {
    if (options_.frameStats) {
      const std::string report = stats_.Report();
      std::fputs(report.c_str(), stdout);
      std::fflush(stdout);
      LogInfo(report);
    }
    if (hooks_.teardown) hooks_.teardown(*engine_);
    AppLifecycle::RemovePauseListener(pauseListener_);
    Prefs::Save();
    engine_->Shutdown();
    engine_.reset();
    Prefs::Close();
    LogInfo("skyhook stopped");
    log::CloseFile();
    lock_.reset();
    return 0;
  }

 private:
  // The frame follows the window's size in pixels (resizes, a page moved to another screen).
  void FollowDisplay() {
    if (!display_) return;
    const PixelSize frame = FrameSizeFor(display_->DrawableSize());
    if (frame.width > 0 && frame.height > 0) Screen::SetSize(frame.width, frame.height);
  }

  AppOptions options_;
  AppHooks hooks_;
  IDisplay* display_ = nullptr;  // owned by the render module
  const Clock::time_point startedAt_ = Clock::now();
  std::filesystem::path dataDir_;
  std::unique_ptr<DataFolderLock> lock_;
  std::unique_ptr<Engine> engine_;
  bool windowed_ = false;
  int pauseListener_ = 0;
  FrameStats stats_;
  Clock::time_point frameStart_, previousStart_, due_, workEnd_;
  bool paced_ = false;  // the frame slept until it was due
  bool first_ = true, previousLoaded_ = false;
};

#ifdef __EMSCRIPTEN__
// The page's main loop calls this once per display frame (requestAnimationFrame).
void BrowserFrame(void* arg) {
  auto* run = static_cast<AppRun*>(arg);
  run->NextFrame();
  if (run->Frame()) return;
  emscripten_cancel_main_loop();
  run->Finish();
  delete run;
}
#endif

}  // namespace

int RunApp(const AppOptions& options, const AppHooks& hooks) {
  auto run = std::make_unique<AppRun>(options, hooks);
  int code = 0;
  if (!run->Start(code)) return code;
#ifdef __EMSCRIPTEN__
  if (run->Windowed()) {
    // The browser owns the loop: frames run from its main loop, paced by the display. This call
    // does not return to the caller (its stack is unwound), so the run is handed over whole.
    emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, 1);
    return 0;
  }
#endif
  if (run->Frame()) {
    for (;;) {
      run->Pace();
      run->NextFrame();
      if (!run->Frame()) break;
    }
  }
  return run->Finish();
}

}  // namespace engine
