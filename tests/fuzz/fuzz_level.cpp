// The template and level loader: the input is a level file placed next to the real shared
// templates. Whatever loads is instantiated into a running headless engine for a few frames.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Display.h"

namespace fs = std::filesystem;

namespace {
struct World {
  fs::path root = fs::temp_directory_path() / ("skyhook-fuzz-level-" + std::to_string(::getpid()));
  std::unique_ptr<engine::Engine> engine;
  World() {
    engine::log::SetQuiet(true);
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "Fuzz");
    // A copy of the real assets (a link out of the assets folder is refused), so a fuzzed level
    // can place the shared templates; removed when the run ends.
    for (const auto& entry : fs::directory_iterator(SKYHOOK_DEFAULT_ASSETS))
      fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive, ec);
    std::atexit([] {
      std::error_code e;
      fs::remove_all(fs::temp_directory_path() / ("skyhook-fuzz-level-" + std::to_string(::getpid())), e);
    });
    engine::Assets::SetRoot(root);
    engine = std::make_unique<engine::Engine>(engine::EngineConfig{true, 1});
    engine::AppOptions options;
    options.headless = true;
    engine::AddEngineModules(*engine, nullptr, options);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const fs::path file = world.root / "Fuzz" / "Level.json";
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  engine::Assets::ClearCache();
  auto level = engine::Assets::LoadTemplate("Fuzz/Level");
  if (!level) return 0;
  engine::Object* copy = engine::Assets::InstantiateLevel(level);
  for (int i = 0; i < 3; ++i) world.engine->RunFrame(1.0f / 60.0f);
  if (copy) engine::Object::Destroy(copy);
  world.engine->RunFrame(1.0f / 60.0f);
  return 0;
}
