#pragma once
// A bare engine for the interface's tests: UI types registered, the real assets folder, a fresh
// preference store and class-wide state per test, frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/SkeletonComponent.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"
#include "game/GameStatics.h"
#include "sdk/Services.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ResetStatics();
    sdk::ResetForTests();
    engine::Prefs::ResetForTests();
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimComponents();  // the gift widgets' preview skeletons
    engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
    engine::Screen::SetSize(540, 960);
    eng = std::make_unique<engine::Engine>();
    eng->RegisterScene("Empty", [](engine::Scene&) {});
    eng->LoadScene("Empty");
  }
  void TearDown() override {
    eng.reset();
    engine::Prefs::ResetForTests();
    game::ResetStatics();
    sdk::ResetForTests();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->RunFrame(1.0f / 60.0f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  std::unique_ptr<engine::Engine> eng;
};

inline engine::PointerEventData Pointer(engine::Vec2 press, engine::Vec2 now) {
  engine::PointerEventData e;
  e.pressPosition = press;
  e.position = now;
  return e;
}

}  // namespace uitest
