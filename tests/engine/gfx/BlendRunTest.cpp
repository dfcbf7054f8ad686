// Runs of one colour are blended several pixels at a time; the result must be the pixel-by-pixel
// blend exactly, over opaque and translucent targets and runs of every length.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../../../engine/src/gfx/Paint.h"

namespace {

using engine::gfxdetail::SolidSource;

TEST(BlendRunTest, EqualsThePixelByPixelBlendExactly) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<uint32_t> byte(0, 255), len(0, 23), kind(0, 9);
  long compared = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    const SolidSource src{byte(rng), byte(rng), byte(rng), byte(rng)};
    const float coverage = static_cast<float>(byte(rng)) / 255.0f;
    const int n = static_cast<int>(len(rng));
    std::vector<uint32_t> run(static_cast<size_t>(n) + 2);
    for (uint32_t& p : run) {
      // Mostly opaque targets, with translucent and clear pixels mixed in.
      const uint32_t k = kind(rng);
      const uint32_t alpha = k < 7 ? 255u : k == 7 ? 0u : byte(rng);
      p = byte(rng) | byte(rng) << 8 | byte(rng) << 16 | alpha << 24;
    }
    std::vector<uint32_t> expected = run;
    for (int i = 1; i <= n; ++i) src.Blend(expected[static_cast<size_t>(i)], coverage);
    src.BlendRun(run.data() + 1, n, coverage);  // the guard pixels on both sides stay as they are
    ASSERT_EQ(run, expected) << "trial " << trial << ", " << n << " pixels, coverage " << coverage;
    compared += n;
  }
  EXPECT_GT(compared, 40000);
}

}  // namespace
