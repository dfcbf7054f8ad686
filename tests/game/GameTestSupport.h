/*
 * Gives a test private asset and data folders and a new engine that the test steps by hand at 60
 * frames a second. The test fills ScriptedLevel::plan and may store a record, both before Boot,
 * which runs the splash scene until the main scene's StageController exists. Once the stage starts
 * the level, a routine reports the planned wins and losses to StageController, while the UI and ad
 * stubs record the calls they receive. The plan and the start counter are static because the level
 * component is built by type name from level JSON, so a test has no instance to set up beforehand.
 */
#pragma once
// Shared fixture for the game's tests: a fresh engine, preference store, service stand-ins and
// class-wide state per test, an assets folder holding the real scenes and the fixture levels, and
// stand-ins for the parts of the game that other modules build (UI, ads).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/GameStatics.h"
#include "game/app/SingleLevelController.h"
#include "game/app/StageController.h"
#include "game/common/Collaborators.h"
#include "game/common/GlobalController.h"
#include "game/persistence/DataController.h"
#include "game/persistence/DateText.h"
#include "sdk/Services.h"

namespace gametest {

namespace fs = std::filesystem;

// The process id keeps test programs running side by side apart, and the counter separates folders
// made with the same tag in one process.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    path = fs::path(::testing::TempDir()) /
           ("skyhook-game-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    // The overload with an error code reports a failed removal instead of throwing, since an
    // exception leaving a destructor would end the test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A level whose "gameplay" ends it at planned times after it starts: (seconds, win).
struct ScriptedLevel : game::SingleLevelController {
  // Times count from StartLevel and must not decrease, because CoPlan waits for the difference
  // between neighbours.
  static inline std::vector<std::pair<float, bool>> plan;
  static inline int starts = 0;
  void SetUp() override {}
  void StartLevel() override {
    ++starts;
    StartRoutine(CoPlan());
  }
  // With the plan {{0.5, true}, {1.5, false}} the routine waits 0.5 s and reports a win, then
  // waits 1.0 s more and reports a loss.
  engine::Routine CoPlan() {
    float at = 0;
    // Works on a copy, so a test may assign a new plan while this routine is suspended without
    // breaking the loop.
    auto steps = plan;
    for (auto [t, win] : steps) {
      co_await engine::Wait(t - at);
      at = t;
      if (game::StageController::Instance) game::StageController::Instance->End(win);
    }
  }
};

// Records UI calls; cover transitions run their callback at once.
struct StubUI : engine::Component, game::IGameUI {
  std::vector<std::string> calls;
  // Kept rather than run, so the test decides when the rating prompt is answered.
  game::Callback rateClose, ratePositive;
  void SwitchStageUI(bool) override { calls.push_back("SwitchStageUI"); }
  void ShowInGameUI(int level) override { calls.push_back("ShowInGameUI " + std::to_string(level)); }
  void ShowLevelBreak(game::Callback cb, float, float, bool) override {
    calls.push_back("ShowLevelBreak");
    if (cb) cb();
  }
  void ShowGameEnd(bool win) override { calls.push_back(win ? "ShowGameEnd win" : "ShowGameEnd fail"); }
  void ShowConfetti() override { calls.push_back("ShowConfetti"); }
  void ShowRateUs(game::Callback onClose, game::Callback onPositive) override {
    calls.push_back("ShowRateUs");
    rateClose = std::move(onClose);
    ratePositive = std::move(onPositive);
  }
  void ClearResultScreen(game::Callback cb) override {
    calls.push_back("ClearResultScreen");
    if (cb) cb();
  }
  void ShowLevelSelector() override { calls.push_back("ShowLevelSelector"); }
  void InGameUI(int) override {}  // every drawn point; not a screen change
  void HideLevelSelector() override {
    calls.push_back("HideLevelSelector");
    game::GlobalController::CurrentStage = game::StageScreen::Home;
  }
  // Compares the whole recorded text, arguments included: "ShowInGameUI 4" matches only calls for
  // level 4, and a bare "ShowInGameUI" matches none.
  int Count(const std::string& c) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), c));
  }
};

struct StubAds : engine::Component, game::IAdMediation {
  float timeShowAds = 20;
  int interstitials = 0;
  // When false, ShowRewarded drops its callback, as if the player had earned no reward.
  bool grant = true;
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowMREC() override {}
  void ShowInter() override { ++interstitials; }
  void ShowRewarded(game::Callback cb) override {
    if (grant && cb) cb();
  }
  float GetTimeShowAds() const override { return timeShowAds; }
  void SetTimeShowAds(float s) override { timeShowAds = s; }
};

// SetUp calls this for every test; the static initialiser makes the registration happen once per
// process.
inline void RegisterTestTypes() {
  static const bool once = [] {
    engine::RegisterType<ScriptedLevel>("ScriptedLevel");
    return true;
  }();
  (void)once;
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    game::ResetStatics();
    sdk::ResetForTests();
    engine::Prefs::ResetForTests();
    ScriptedLevel::plan.clear();
    ScriptedLevel::starts = 0;
    // A fixed day keeps results that depend on the date the same on every run.
    game::SetTodayForTests(game::CivilDate{2024, 3, 7});
    // The real scenes next to the fixture levels.
    fs::create_directories(assets.path / "Scenes");
    for (const char* s : {"Splash", "Game"})
      fs::copy_file(fs::path(SKYHOOK_SOURCE_ASSETS) / "Scenes" / (std::string(s) + ".json"),
                    assets.path / "Scenes" / (std::string(s) + ".json"));
    fs::copy(fs::path(SKYHOOK_TEST_DATA) / "assets" / "StageLevel", assets.path / "StageLevel");
    engine::Assets::SetRoot(assets.path);
    // Tests use the same relative asset paths under different roots, so a template cached earlier
    // must not be served for this folder.
    engine::Assets::ClearCache();
    sdk::SetDataDir(data.path);
    eng = std::make_unique<engine::Engine>();
  }
  void TearDown() override {
    // The engine goes first, so its objects are torn down while the statics still stand. Pending
    // service tasks then finish before the state is reset and the folders are deleted with the
    // fixture.
    eng.reset();
    sdk::WaitForTasks();
    engine::Prefs::ResetForTests();
    engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
    engine::Assets::ClearCache();
    game::ResetStatics();
    sdk::ResetForTests();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->RunFrame(1.0f / 60.0f);
  }
  // Adding a half rounds to the nearest frame, so 0.3 s gives 18 frames even if the float product
  // falls just below 18.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // A saved record as a previous run would have left it.
  static void StoreRecord(const game::GameData& d) {
    engine::Prefs::SetInt(game::DataController::kFirstLoadKey, 0);
    engine::Prefs::SetString("com.pelk.game.gamedata", engine::ToJson(d));
  }
  // Reads the preference store rather than the live controller, so a match proves that the game
  // really saved.
  static game::GameData StoredRecord() {
    game::GameData d;
    engine::FromJson(engine::Prefs::GetString("com.pelk.game.gamedata"), d);
    return d;
  }
  static game::GameData RecordAtLevel(int level) {
    game::GameData d;
    d.LevelIndex = level;
    d.SkinIDs = {0};
    return d;
  }

  // Loads the splash scene and runs until the main scene is up.
  void Boot() {
    eng->LoadScene("Splash");
    // Waits at most 600 frames, ten seconds of game time, for both the scene name and the stage
    // instance, so a boot that hangs fails the checks below instead of looping forever.
    for (int i = 0; i < 600 && !(eng->ActiveSceneName() == "Game" && game::StageController::Instance); ++i)
      Frames(1);
    ASSERT_EQ(eng->ActiveSceneName(), "Game");
    ASSERT_TRUE(game::StageController::Instance);
    Frames(2);
  }
  // A component on an object that survives scene loads.
  template <class T>
  T* AddPersistent(const std::string& name) {
    // Call it before Boot when the component must be there during the scene changes. The object
    // belongs to the engine, so the returned pointer is no use after eng is reset.
    engine::Object* o = engine::Object::Create(name);
    T* c = o->AddComponent<T>();
    eng->DontDestroyOnLoad(o);
    return c;
  }
  static std::vector<sdk::AnalyticsEvent> EventsNamed(const std::string& prefix) {
    std::vector<sdk::AnalyticsEvent> out;
    // A search from the back limited to position 0 matches only at the start of the name, so
    // "skip_" finds "skip_007".
    for (auto& e : sdk::analytics::Sink())
      if (e.name.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }

  // Declared before eng so that, with members destroyed in reverse order, both folders outlive the
  // engine.
  TempDir assets{"assets"};
  TempDir data{"data"};
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace gametest
