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

namespace {

using engine::gfxdetail::BlendPremul;

// Each kernel that blends opaque stretches several pixels at a time does only whole groups of
// opaque pixels, stops before the first group holding a see-through one, and gives exactly the
// pixel-by-pixel blend.
TEST(BlendRunTest, OpaqueGroupKernelsGiveThePixelByPixelBlend) {
  using Kernel = int (*)(uint32_t*, int, uint32_t, uint32_t, uint32_t, uint32_t);
  struct Named {
    const char* name;
    Kernel kernel;
    int group;  // pixels it does at a time, at the least
  };
  std::vector<Named> kernels{{"portable", engine::gfxdetail::BlendOpaqueGroups, 4}};
#if SKYHOOK_GFX_WIDE
  if (engine::gfxdetail::HasWideVectors()) kernels.push_back({"256-bit", engine::gfxdetail::BlendOpaqueGroupsWide, 16});
#endif
  std::mt19937 rng(9);
  std::uniform_int_distribution<uint32_t> byte(0, 255), len(0, 70);
  for (const auto& [name, kernel, group] : kernels) {
    for (int trial = 0; trial < 3000; ++trial) {
      const uint32_t pa = 1 + byte(rng) % 254;
      const uint32_t pr = byte(rng) * pa / 255, pg = byte(rng) * pa / 255, pb = byte(rng) * pa / 255;
      const int n = static_cast<int>(len(rng));
      std::vector<uint32_t> run(static_cast<size_t>(n) + 2);
      for (uint32_t& p : run) p = byte(rng) | byte(rng) << 8 | byte(rng) << 16 | 0xFF000000u;
      const int clear = trial % 3 == 0 && n > 0 ? static_cast<int>(byte(rng)) % n : -1;  // a see-through pixel
      if (clear >= 0) run[static_cast<size_t>(clear) + 1] &= 0x7FFFFFFFu;
      const std::vector<uint32_t> before = run;
      const int done = kernel(run.data() + 1, n, pr, pg, pb, pa);
      ASSERT_TRUE(done >= 0 && done % group == 0) << name << ": did " << done << " of " << n;
      const int stop = clear >= 0 ? clear : n;  // blends the groups before this, and no further
      ASSERT_TRUE(done <= stop && stop - done < group) << name << ": did " << done << " of " << n << ", stop at " << stop;
      std::vector<uint32_t> expected = before;
      for (int i = 1; i <= done; ++i) BlendPremul(expected[static_cast<size_t>(i)], pr, pg, pb, pa);
      ASSERT_EQ(run, expected) << name << ", trial " << trial << ", " << n << " pixels";
    }
  }
}

TEST(BlendRunTest, FillSetsExactlyTheRunAtAnyAlignment) {
  std::vector<uint32_t> pixels(100);
  for (int offset = 0; offset < 8; ++offset)
    for (int n = 0; n <= 80; ++n) {
      std::fill(pixels.begin(), pixels.end(), 7u);
      engine::gfxdetail::FillPixels(pixels.data() + offset + 1, n, 0xFF102030u);
      for (int i = 0; i < 100; ++i) {
        const bool inside = i > offset && i <= offset + n;
        ASSERT_EQ(pixels[static_cast<size_t>(i)], inside ? 0xFF102030u : 7u) << "offset " << offset << ", " << n;
      }
    }
}

}  // namespace

namespace {

// Shape edges blend each pixel with its own coverage, several at a time over opaque targets: the
// result must be the pixel-by-pixel blend exactly, for coverages of 0, 1 and between.
TEST(BlendRunTest, PerPixelCoveragesGiveThePixelByPixelBlend) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<uint32_t> byte(0, 255), len(0, 19), kind(0, 9);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int trial = 0; trial < 4000; ++trial) {
    const engine::gfxdetail::SolidSource src{byte(rng), byte(rng), byte(rng), trial % 2 ? 255u : byte(rng)};
    const int n = static_cast<int>(len(rng));
    std::vector<float> coverage(static_cast<size_t>(n));
    for (float& c : coverage) {
      const uint32_t k = kind(rng);
      c = k == 0 ? 0.0f : k == 1 ? 1.0f : k == 2 ? unit(rng) * 0.004f : unit(rng);
    }
    std::vector<uint32_t> run(static_cast<size_t>(n) + 2);
    for (uint32_t& p : run) {
      const uint32_t k = kind(rng);
      const uint32_t alpha = k < 8 ? 255u : k == 8 ? 0u : byte(rng);
      p = byte(rng) | byte(rng) << 8 | byte(rng) << 16 | alpha << 24;
    }
    std::vector<uint32_t> expected = run;
    for (int i = 0; i < n; ++i) src.Blend(expected[static_cast<size_t>(i) + 1], coverage[static_cast<size_t>(i)]);
    src.BlendEach(run.data() + 1, coverage.data(), n);
    ASSERT_EQ(run, expected) << "trial " << trial << ", " << n << " pixels";
  }
}

}  // namespace
