#pragma once
// A headless engine with the input and render modules as the app wires them, a small frame
// (100 x 200 pixels) and helpers to place objects and read pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Display.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/InputModule.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderModule.h"

namespace rendertest {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr Rgba8 kSky{0, 0, 255, 255};

class RenderFixture : public ::testing::Test {
 public:
  void SetUp() override {
    Screen::SetSize(100, 200);
    AppLifecycle::ResetForTests();
    engine_ = std::make_unique<Engine>(EngineConfig{true, 7});
    auto display = std::make_unique<NullDisplay>(PixelSize{100, 200});
    display_ = display.get();
    auto input = std::make_unique<InputModule>(display_);
    input_ = input.get();
    engine_->AddModule(std::move(input));
    auto render = std::make_unique<RenderModule>(std::move(display));
    render_ = render.get();
    engine_->AddModule(std::move(render));
  }
  void TearDown() override {
    engine_.reset();
    ClearRenderAssetCache();
    if (!assets_.empty()) {
      Assets::SetRoot(previousRoot_);
      std::filesystem::remove_all(assets_);
      assets_.clear();
    }
    Screen::SetSize(540, 960);
  }

  // A camera at `pos` showing `size` world units above and below its centre (10 px per unit with
  // the default size on the 200-pixel-tall frame).
  Camera* AddCamera(Vec2 pos = {}, float size = 10.0f, bool main = true) {
    Object* o = Object::Create("Camera");
    o->transform.SetPosition(pos);
    if (main) o->tag = "MainCamera";
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = kSky.ToColor();
    return cam;
  }
  template <class T>
  T* Add(const char* name, Vec2 pos = {}) {
    Object* o = Object::Create(name);
    o->transform.SetPosition(pos);
    return o->AddComponent<T>();
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
  }
  Rgba8 Px(int x, int y) const { return render_->LastFrame().Get(x, y); }
  // The frame pixel under a world point, with the default camera (origin, size 10).
  Rgba8 At(Vec2 world) const {
    return Px(static_cast<int>(50 + world.x * 10), static_cast<int>(100 - world.y * 10));
  }
  // A private assets folder for pictures written by the test.
  std::filesystem::path AssetsDir() {
    if (assets_.empty()) {
      assets_ = std::filesystem::temp_directory_path() /
                ("skyhook_render_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(assets_ / "Pictures");
      previousRoot_ = engine::Assets::Root();
      engine::Assets::SetRoot(assets_);
    }
    return assets_;
  }

  std::unique_ptr<Engine> engine_;
  NullDisplay* display_ = nullptr;
  InputModule* input_ = nullptr;
  RenderModule* render_ = nullptr;
  std::filesystem::path assets_, previousRoot_;
};

inline bool Near(Rgba8 a, Rgba8 b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

}  // namespace rendertest

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Rgba8& p) {
  return os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
}  // namespace engine
