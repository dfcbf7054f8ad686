#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/gfx/Image.h"

namespace engine {
namespace {

std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("skyhook_gfx_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(Image, PngRoundTripKeepsEveryChannel) {
  Image img(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      img.Set(x, y, {uint8_t(x * 50), uint8_t(y * 100), uint8_t(255 - x * 10), uint8_t(x * 60 + y)});
  auto file = TempDir() / "round.png";
  ASSERT_TRUE(img.SavePng(file));
  Image back = Image::LoadPng(file);
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.Get(x, y), img.Get(x, y)) << x << "," << y;
  std::filesystem::remove_all(file.parent_path());
}

TEST(Image, BadFilesLogTheirNameAndGiveAnEmptyImage) {
  auto dir = TempDir();
  std::ofstream(dir / "junk.png") << "not a png at all";
  LogCapture log;
  for (auto file : {dir / "missing.png", dir / "junk.png"}) {
    Image img = Image::LoadPng(file);
    EXPECT_TRUE(img.Empty());
    EXPECT_TRUE(log.Contains(file.string())) << log.Text();
  }
  EXPECT_FALSE(Image().SavePng(dir / "empty.png"));
  EXPECT_FALSE(Image(2, 2).SavePng(dir / "no_such_dir" / "x.png"));
  EXPECT_EQ(log.Errors(), 4);
  std::filesystem::remove_all(dir);
}

TEST(Image, OutOfRangeAccessIsHarmless) {
  Image img(2, 2, {1, 2, 3, 4});
  img.Set(-1, 0, {9, 9, 9, 9});
  img.Set(2, 1, {9, 9, 9, 9});
  EXPECT_EQ(img.Get(5, 5), Rgba8{});
  EXPECT_EQ(img.Get(1, 1), (Rgba8{1, 2, 3, 4}));
  EXPECT_TRUE(Image(-3, 4).Empty());
}

}  // namespace
}  // namespace engine
