/*
 * A test fixture whose tests call Boot() with a scene name and then Seconds() to move time on.
 * Both work on the engine held in eng, while dir is the scratch data folder of that boot. Much of
 * the state is process-wide, so Boot() resets it before building the engine and TearDown() resets
 * it again afterwards.
 */
#pragma once
// Boots one of the toolkit demo scenes headless through the real engine modules, with its shipped
// input script from assets/Demos/, and steps it frame by frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Input.h"
#include "engine/render/InputModule.h"
#include "engine/ui/EventSystem.h"
#include "game/GameMain.h"
#include "game/GameStatics.h"
#include "sdk/Services.h"

namespace gametest {

class DemoScene : public ::testing::Test {
 protected:
  void Boot(const std::string& scene) {
    static std::atomic<int> n{0};
    // Process id plus counter keeps the folder unique across parallel test processes and repeated
    // boots.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("skyhook-demo-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
    engine::Assets::ClearCache();
    game::ResetStatics();
    sdk::ResetForTests();
    sdk::SetDataDir(dir);
    engine::Prefs::ResetForTests();
    engine::AppLifecycle::ResetForTests();
    eng = std::make_unique<engine::Engine>();  // a fresh engine: fresh input and UI
    engine::AppOptions options;
    options.headless = true;
    options.noRender = true;  // state, not pixels
    options.dataDir = dir;
    engine::AddEngineModules(*eng, nullptr, options);
    engine::Screen::SetSize(540, 960);
    game::SetupGame(*eng, options);
    // A failure here returns from Boot() alone, before the scene loads; the calling test carries
    // on.
    ASSERT_TRUE(engine::InputModule::Find()->LoadScript(std::filesystem::path(SKYHOOK_SOURCE_ASSETS) /
                                                        "Demos" / (scene + ".input.json")));
    eng->LoadScene(scene);
  }
  void TearDown() override {
    // The engine goes first, while the state reset below is still in place.
    eng.reset();
    sdk::WaitForTasks();
    engine::Prefs::ResetForTests();
    game::ResetStatics();
    sdk::ResetForTests();
    engine::AppLifecycle::ResetForTests();
    engine::Input::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Seconds(float s) {
    // Rounds to the nearest whole frame: 0.33 s gives 19.8 + 0.5, cut to 20 frames.
    for (int i = 0, frames = static_cast<int>(s * 60 + 0.5f); i < frames; ++i) eng->RunFrame(1.0f / 60);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace gametest
