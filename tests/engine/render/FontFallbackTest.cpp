/*
 * Checks that asking for a font whose file is truncated yields the other bundled font and that the
 * failure is logged. The test builds a temporary assets folder, points the global asset root at
 * it, and puts root and cache back at the end so later tests don't see them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FontFallback, AnUnusableFontFallsBackToTheOtherBundledFont) {
  const fs::path dir = fs::temp_directory_path() / ("skyhook-fonts-" + std::to_string(::getpid()));
  fs::create_directories(dir / "fonts");
  const fs::path shipped = fs::path(SKYHOOK_DEFAULT_ASSETS) / "fonts";
  fs::copy_file(shipped / "DejaVuSans-Bold.ttf", dir / "fonts/DejaVuSans-Bold.ttf");
  {
    // The regular cut, cut short.
    std::ifstream in(shipped / "DejaVuSans.ttf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(dir / "fonts/DejaVuSans.ttf", std::ios::binary) << bytes.substr(0, bytes.size() / 3);
  }
  const fs::path oldRoot = Assets::Root();
  Assets::SetRoot(dir);
  // Cleared after the root changes, so no font cached earlier can answer the loads below.
  ClearRenderAssetCache();
  {
    LogCapture log;
    auto font = LoadFont("fonts/DejaVuSans.ttf");
    EXPECT_TRUE(font->Loaded());
    EXPECT_EQ(font, LoadFont("fonts/DejaVuSans-Bold.ttf"));
    // Asking again for the bad file adds no log lines: the count below stays at 2.
    EXPECT_EQ(font, LoadFont("fonts/DejaVuSans.ttf"));
    EXPECT_EQ(log.Errors(), 2) << log.Text();  // the bad file, and where its text goes
    EXPECT_TRUE(log.Contains("DejaVuSans-Bold.ttf' instead")) << log.Text();
  }
  Assets::SetRoot(oldRoot);
  ClearRenderAssetCache();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
