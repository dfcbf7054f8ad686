#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/File.h"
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

namespace engine {
namespace {

// A picture's size is checked against the cap before any decoding: a few bytes of PNG header
// claiming 16384 x 16384 cost nothing.
TEST(ImageLimits, APictureLargerThanTheCapIsRefusedBeforeDecoding) {
  auto be32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int k = 3; k >= 0; --k) b.push_back(uint8_t(v >> (8 * k)));
  };
  for (uint32_t side : {16384u, 4097u}) {
    SCOPED_TRACE(side);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    be32(png, 13);
    for (char c : std::string("IHDR")) png.push_back(uint8_t(c));
    be32(png, side);
    be32(png, side);
    png.insert(png.end(), {8, 6, 0, 0, 0});
    be32(png, 0);  // CRC (not checked)
    LogCapture log;
    EXPECT_TRUE(Image::DecodePng(png, "huge.png").Empty());
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(
        log.Contains("huge.png: " + std::to_string(side) + " x " + std::to_string(side) + " pixels is more"))
        << log.Text();
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Found by fuzzing: an empty IDAT chunk before any data made the decoder copy from a null buffer.
TEST(ImageLimits, EmptyDataChunksDecodeLikeTheirAbsence) {
  std::vector<uint8_t> found, badge;
  std::string error;
  ASSERT_TRUE(ReadFileBytes(std::string(SKYHOOK_TEST_DATA) + "/fuzz/png-empty-idat.png", found, error))
      << error;
  {
    LogCapture log;
    Image::DecodePng(found, "found.png");  // refused or decoded, but defined behaviour
  }
  ASSERT_TRUE(
      ReadFileBytes(std::string(SKYHOOK_DEFAULT_ASSETS) + "/Pictures/RenderTestBadge.png", badge, error));
  std::vector<uint8_t> padded(badge.begin(), badge.begin() + 33);  // signature and IHDR
  const uint8_t emptyIdat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
  padded.insert(padded.end(), std::begin(emptyIdat), std::end(emptyIdat));
  padded.insert(padded.end(), badge.begin() + 33, badge.end());
  Image a = Image::DecodePng(badge, "badge.png"), b = Image::DecodePng(padded, "padded.png");
  ASSERT_FALSE(a.Empty());
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  EXPECT_EQ(std::memcmp(a.Bytes(), b.Bytes(), static_cast<size_t>(a.Width()) * a.Height() * 4), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Found by fuzzing: a data chunk claiming about 2 GB in a file of a few hundred bytes made the
// decoder grow its buffer to the claimed size before it found the data missing.
TEST(ImageLimits, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  std::vector<uint8_t> badge;
  std::string error;
  ASSERT_TRUE(
      ReadFileBytes(std::string(SKYHOOK_DEFAULT_ASSETS) + "/Pictures/RenderTestBadge.png", badge, error));
  std::vector<uint8_t> png(badge.begin(), badge.begin() + 33);  // signature and IHDR
  const uint8_t claims2GB[] = {0x7f, 0xff, 0x00, 0x00, 'I', 'D', 'A', 'T', 1, 2, 3, 4, 0, 0, 0, 0};
  png.insert(png.end(), std::begin(claims2GB), std::end(claims2GB));
  LogCapture log;
  EXPECT_TRUE(Image::DecodePng(png, "long.png").Empty());
  EXPECT_EQ(log.Errors(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("long.png: a chunk runs past the end of the file")) << log.Text();

  // Also found by fuzzing: an empty data chunk cut off before its checksum, at the end of the file.
  std::vector<uint8_t> cut;
  ASSERT_TRUE(ReadFileBytes(std::string(SKYHOOK_TEST_DATA) + "/fuzz/png-cut-empty-idat.png", cut, error))
      << error;
  EXPECT_TRUE(Image::DecodePng(cut, "cut.png").Empty());
  EXPECT_TRUE(log.Contains("cut.png: a chunk runs past the end of the file")) << log.Text();
}

}  // namespace
}  // namespace engine
