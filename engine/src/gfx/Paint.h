#pragma once
// Pixel blending and picture sampling shared by the canvas drawing code (internal).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// 256-bit kernels for x86-64 processors that have them, chosen at run time; every other build (the
// browser's among them) keeps the portable ones.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__) && (defined(__GNUC__) || defined(__clang__))
#define SKYHOOK_GFX_WIDE 1
#include <immintrin.h>
#else
#define SKYHOOK_GFX_WIDE 0
#endif

#include "engine/base/Math.h"
#include "engine/gfx/Image.h"

namespace engine::gfxdetail {

inline uint32_t Div255(uint32_t x) {
  return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Source over with a premultiplied source (channels 0..255, each <= pa) onto a straight-alpha pixel.
inline void BlendPremul(uint32_t& px, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t pa) {
  if (pa == 0) return;
  if (pa >= 255) {
    px = pr | (pg << 8) | (pb << 16) | 0xFF000000u;
    return;
  }
  uint32_t d = px;
  uint32_t da = d >> 24;
  uint32_t ia = 255 - pa;
  uint32_t dg = (d >> 8) & 255;
  if (da == 255) {
    // Red and blue share one multiply (exact divide by 255 in each 16-bit lane).
    uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    px = ((pr | (pb << 16)) + rb) | ((pg + Div255(dg * ia)) << 8) | 0xFF000000u;
    return;
  }
  uint32_t dr = d & 255, db = (d >> 16) & 255;
  // Destination weight in 0..255*255 units; out alpha = pa + da * (1 - pa).
  uint32_t dw = da * ia;
  uint32_t oa = pa * 255 + dw;  // alpha * 255
  if (oa == 0) {
    px = 0;
    return;
  }
  auto ch = [&](uint32_t pc, uint32_t dc) { return (pc * 255 * 255 + dc * dw + oa / 2) / oa; };
  uint32_t r = ch(pr, dr), g = ch(pg, dg), b = ch(pb, db);
  uint32_t a = Div255(oa);
  px = std::min(r, 255u) | (std::min(g, 255u) << 8) | (std::min(b, 255u) << 16) | (a << 24);
}

// Source over of one premultiplied colour (pr, pg, pb, pa with 0 < pa < 255) onto `n` opaque pixels:
// each channel becomes p + Div255(d * (255 - pa)), exactly what BlendPremul computes for an opaque
// pixel, worked on four pixels at a time in 16-bit lanes (the compiler's vector types): each pixel
// is two lanes, red and blue under a mask, green and alpha shifted down, so no lane widening or
// packing is needed and no sum can carry into its neighbour (p <= pa). Returns how many pixels it
// did: it stops at the first group of four holding a pixel that is not opaque.
static_assert(std::endian::native == std::endian::little, "pixels are packed as r, g, b, a bytes");
using U16x8 = uint16_t __attribute__((vector_size(16)));
inline int BlendOpaqueGroups(uint32_t* px, int n, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t pa) {
  const uint16_t ia = static_cast<uint16_t>(255 - pa);
  const uint16_t r = static_cast<uint16_t>(pr), g = static_cast<uint16_t>(pg), b = static_cast<uint16_t>(pb),
                 a = static_cast<uint16_t>(pa);
  const U16x8 addRB = {r, b, r, b, r, b, r, b};
  const U16x8 addGA = {g, a, g, a, g, a, g, a};
  const U16x8 mul = {ia, ia, ia, ia, ia, ia, ia, ia};
  auto div255 = [](U16x8 x) {  // Div255 in each lane: x <= 255 * 255
    x += 128;
#if defined(__SSE2__)
    // (x * 257) >> 16 is the same as (x + (x >> 8)) >> 8 for every x + 128 up to 255 * 255 + 128.
    const U16x8 k257 = {257, 257, 257, 257, 257, 257, 257, 257};
    return reinterpret_cast<U16x8>(
        _mm_mulhi_epu16(reinterpret_cast<__m128i>(x), reinterpret_cast<__m128i>(k257)));
#else
    return (x + (x >> 8)) >> 8;
#endif
  };
  auto over = [&](U16x8 d) { return (div255((d & 0xFF) * mul) + addRB) | ((div255((d >> 8) * mul) + addGA) << 8); };
  auto blend4 = [&](uint32_t* p) {
    U16x8 d;
    __builtin_memcpy(&d, p, 16);
    const U16x8 out = over(d);
    __builtin_memcpy(p, &out, 16);
  };
  int i = 0;
#if defined(__SSE2__)
  // Eight at a time while the target stays opaque (one test of the loaded pixels), then four.
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF), ones = _mm_set1_epi32(-1);
  for (; i + 8 <= n; i += 8) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i + 4));
    const __m128i opaque = _mm_cmpeq_epi32(_mm_or_si128(_mm_and_si128(lo, hi), colour), ones);
    if (_mm_movemask_epi8(opaque) != 0xFFFF) break;
    const U16x8 oa = over(reinterpret_cast<U16x8>(lo)), ob = over(reinterpret_cast<U16x8>(hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), reinterpret_cast<__m128i>(oa));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i + 4), reinterpret_cast<__m128i>(ob));
  }
#endif
  for (; i + 4 <= n; i += 4) {
    if ((px[i] & px[i + 1] & px[i + 2] & px[i + 3]) < 0xFF000000u) break;
    blend4(px + i);
  }
  return i;
}

#if SKYHOOK_GFX_WIDE
// Whether this processor has 256-bit integer vectors (AVX2), asked once.
inline bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#define SKYHOOK_WIDE __attribute__((target("avx2"))) inline
// Div255 in each 16-bit lane, as in BlendOpaqueGroups.
SKYHOOK_WIDE __m256i Div255Wide(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}
SKYHOOK_WIDE __m256i OverWide(__m256i d, __m256i mul, __m256i addRB, __m256i addGA) {
  const __m256i low = _mm256_set1_epi16(0xFF);
  const __m256i rb = _mm256_add_epi16(Div255Wide(_mm256_mullo_epi16(_mm256_and_si256(d, low), mul)), addRB);
  const __m256i ga = _mm256_add_epi16(Div255Wide(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), mul)), addGA);
  return _mm256_or_si256(rb, _mm256_slli_epi16(ga, 8));
}

// BlendOpaqueGroups sixteen pixels at a time: the same lanes and arithmetic twice as wide. Returns
// how many pixels it did (a multiple of 16): it stops at the first group holding a pixel that is not opaque.
SKYHOOK_WIDE int BlendOpaqueGroupsWide(uint32_t* px, int n, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t pa) {
  const __m256i addRB = _mm256_set1_epi32(static_cast<int>(pr | pb << 16));
  const __m256i addGA = _mm256_set1_epi32(static_cast<int>(pg | pa << 16));
  const __m256i mul = _mm256_set1_epi16(static_cast<short>(255 - pa));
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF), ones = _mm256_set1_epi32(-1);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i + 8));
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_or_si256(_mm256_and_si256(lo, hi), colour), ones);
    if (_mm256_movemask_epi8(opaque) != -1) break;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i), OverWide(lo, mul, addRB, addGA));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i + 8), OverWide(hi, mul, addRB, addGA));
  }
  return i;
}

#undef SKYHOOK_WIDE
#endif

// Sets n pixels to one value: from the first 16-byte boundary on, four aligned stores a step.
inline void FillPixels(uint32_t* px, int n, uint32_t v) {
  int i = 0;
#if defined(__SSE2__)
  if (n >= 32) {
    for (; (reinterpret_cast<uintptr_t>(px + i) & 15) != 0; ++i) px[i] = v;
    const __m128i c = _mm_set1_epi32(static_cast<int>(v));
    for (; i + 16 <= n; i += 16) {
      _mm_store_si128(reinterpret_cast<__m128i*>(px + i), c);
      _mm_store_si128(reinterpret_cast<__m128i*>(px + i + 4), c);
      _mm_store_si128(reinterpret_cast<__m128i*>(px + i + 8), c);
      _mm_store_si128(reinterpret_cast<__m128i*>(px + i + 12), c);
    }
  }
#endif
  std::fill(px + i, px + n, v);
}

// Premultiplied colour, channels 0..255, each <= a.
struct PremulColor {
  uint32_t r = 0, g = 0, b = 0, a = 0;
};

// A colour with channels 0..255 held as straight values and its alpha (0..255, already including
// the canvas' global alpha).
struct SolidSource {
  uint32_t r, g, b, a;
  // Blends `n` pixels with one coverage.
  void BlendRun(uint32_t* px, int n, float coverage) const {
    uint32_t ca = static_cast<uint32_t>(coverage * static_cast<float>(a) + 0.5f);
    if (ca == 0) return;
    if (ca >= 255) {
      FillPixels(px, n, r | (g << 8) | (b << 16) | 0xFF000000u);
      return;
    }
    const uint32_t pr = Div255(r * ca), pg = Div255(g * ca), pb = Div255(b * ca);
#if SKYHOOK_GFX_WIDE
    const bool wide = n >= 16 && HasWideVectors();
#endif
    int i = 0;
    while (i < n) {
      // Opaque stretches sixteen, eight or four pixels at a time; the rest (and translucent
      // targets) one by one.
#if SKYHOOK_GFX_WIDE
      if (wide) i += BlendOpaqueGroupsWide(px + i, n - i, pr, pg, pb, ca);
#endif
      i += BlendOpaqueGroups(px + i, n - i, pr, pg, pb, ca);
      const int stop = std::min(n, i + 4);
      for (; i < stop; ++i) {
        if ((px[i] >> 24) == 255) {
          BlendPremul(px[i], pr, pg, pb, ca);
        } else {
          Blend(px[i], coverage);
        }
      }
    }
  }
  // Blends n pixels, each with its own coverage 0..1: as Blend does one by one, four at a time
  // where the four targets are opaque (each channel p + Div255(d * (255 - ca)) with p the colour
  // times the pixel's ca, which also gives the untouched pixel for ca 0 and the colour for 255).
  void BlendEach(uint32_t* px, const float* coverage, int n) const {
    int i = 0;
#if defined(__SSE2__)
    const __m128 alpha = _mm_set1_ps(static_cast<float>(a)), half = _mm_set1_ps(0.5f);
    const __m128i colourRB = _mm_set1_epi32(static_cast<int>(r | b << 16)), colourG = _mm_set1_epi32(static_cast<int>(g));
    const __m128i k128 = _mm_set1_epi16(128), k257 = _mm_set1_epi16(257), k255 = _mm_set1_epi16(255);
    const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF), opaqueBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto div255 = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, k128), k257); };
    for (; i + 4 <= n; i += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaqueBits), opaqueBits)) != 0xFFFF) {
        for (int k = i; k < i + 4; ++k) Blend(px[k], coverage[k]);
        continue;
      }
      const __m128i ca32 = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(coverage + i), alpha), half));
      const __m128i ca = _mm_or_si128(ca32, _mm_slli_epi32(ca32, 16));  // each pixel's ca in both lanes
      const __m128i ia = _mm_sub_epi16(k255, ca);
      const __m128i rb = _mm_add_epi16(div255(_mm_mullo_epi16(colourRB, ca)),
                                       div255(_mm_mullo_epi16(_mm_and_si128(d, lowBytes), ia)));
      const __m128i ga = _mm_add_epi16(div255(_mm_mullo_epi16(colourG, ca)),
                                       div255(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(d, 8), lowBytes), ia)));
      const __m128i out = _mm_or_si128(_mm_or_si128(rb, _mm_slli_epi32(ga, 8)), opaqueBits);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), out);
    }
#endif
    for (; i < n; ++i) Blend(px[i], coverage[i]);
  }
  // Blends with coverage 0..1.
  void Blend(uint32_t& px, float coverage) const {
    uint32_t ca = static_cast<uint32_t>(coverage * static_cast<float>(a) + 0.5f);
    if (ca == 0) return;
    if (ca >= 255) {
      px = r | (g << 8) | (b << 16) | 0xFF000000u;
      return;
    }
    uint32_t da = px >> 24;
    if (da == 255) {
      BlendPremul(px, Div255(r * ca), Div255(g * ca), Div255(b * ca), ca);
      return;
    }
    // Translucent target: blend the straight values directly (premultiplying first loses a bit).
    uint32_t dw = da * (255 - ca);
    uint32_t oa = ca * 255 + dw;
    auto ch = [&](uint32_t sc, uint32_t dc) { return (sc * ca * 255 + dc * dw + oa / 2) / oa; };
    uint32_t d = px;
    px = ch(r, d & 255) | (ch(g, (d >> 8) & 255) << 8) | (ch(b, (d >> 16) & 255) << 16) | (Div255(oa) << 24);
  }
};

inline SolidSource MakeSolid(const Color& c, float globalAlpha) {
  Rgba8 q = Rgba8::From(c);
  float a = math::Clamp01(c.a * globalAlpha) * 255.0f + 0.5f;
  return {q.r, q.g, q.b, static_cast<uint32_t>(a)};
}

// Bilinear, premultiplied lookup inside the source rectangle [sx0, sx1) x [sy0, sy1) of `img`
// (integer pixel bounds). (u, v) are in image pixels; texel centres sit at +0.5. Rows clamp at the
// edges; columns clamp, or wrap within the source when `wrapX`.
struct Sampler {
  const uint32_t* pixels = nullptr;
  int stride = 0;
  int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
  bool wrapX = false;

  PremulColor Sample(float u, float v) const { return SampleFixed(ToFixed(u - 0.5f), ToFixed(v - 0.5f)); }

  // Image pixels in 16.16 fixed point, already shifted by -0.5 (so 0 is the centre of texel 0).
  static int32_t ToFixed(float f) {
    constexpr float kLimit = 30000.0f;
    f = f < -kLimit ? -kLimit : (f > kLimit ? kLimit : f);
    return static_cast<int32_t>(std::floor(f * 65536.0f + 0.5f));
  }

  PremulColor SampleFixed(int32_t fu, int32_t fv) const {
    int ix = fu >> 16, iy = fv >> 16;  // arithmetic shift: floor
    uint32_t wx = (static_cast<uint32_t>(fu) >> 8) & 255, wy = (static_cast<uint32_t>(fv) >> 8) & 255;
    int x0, x1;
    if (wrapX) {
      int w = sx1 - sx0;
      int rx = ix - sx0;
      if (rx < 0 || rx >= w) {
        rx %= w;
        if (rx < 0) rx += w;
      }
      x0 = sx0 + rx;
      x1 = rx + 1 == w ? sx0 : x0 + 1;
    } else {
      x0 = ix < sx0 ? sx0 : (ix >= sx1 ? sx1 - 1 : ix);
      x1 = ix + 1 < sx0 ? sx0 : (ix + 1 >= sx1 ? sx1 - 1 : ix + 1);
    }
    int y0 = iy < sy0 ? sy0 : (iy >= sy1 ? sy1 - 1 : iy);
    int y1 = iy + 1 < sy0 ? sy0 : (iy + 1 >= sy1 ? sy1 - 1 : iy + 1);
    const uint32_t* r0 = pixels + static_cast<size_t>(y0) * stride;
    const uint32_t* r1 = pixels + static_cast<size_t>(y1) * stride;
    uint32_t p00 = r0[x0], p10 = r0[x1], p01 = r1[x0], p11 = r1[x1];
    if (p00 == p10 && p00 == p01 && p00 == p11) return Premul(p00);
    uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
    return MixSlow(p00, p10, p01, p11, w00, w10, w01, w11);
  }

  static PremulColor MixSlow(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t w00,
                             uint32_t w10, uint32_t w01, uint32_t w11) {
    PremulColor c00 = Premul(p00), c10 = Premul(p10), c01 = Premul(p01), c11 = Premul(p11);
    auto mix = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
      return (a * w00 + b * w10 + c * w01 + d * w11 + 32768) >> 16;
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
  }

  static PremulColor Premul(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return {p & 255, (p >> 8) & 255, (p >> 16) & 255, 255};
    if (a == 0) return {};
    return {Div255((p & 255) * a), Div255(((p >> 8) & 255) * a), Div255(((p >> 16) & 255) * a), a};
  }
};

// Multiplies a premultiplied colour by a straight tint (0..255 per channel) and a weight 0..255.
inline void BlendTinted(uint32_t& px, const PremulColor& s, const SolidSource& tint, uint32_t weight) {
  if (weight == 255 && (tint.r & tint.g & tint.b & tint.a) == 255) {  // untinted, fully covered
    BlendPremul(px, s.r, s.g, s.b, s.a);
    return;
  }
  uint32_t ta = Div255(tint.a * weight);
  uint32_t a = Div255(s.a * ta);
  if (a == 0) return;
  uint32_t r = Div255(Div255(s.r * tint.r) * ta), g = Div255(Div255(s.g * tint.g) * ta),
           b = Div255(Div255(s.b * tint.b) * ta);
  BlendPremul(px, std::min(r, a), std::min(g, a), std::min(b, a), a);
}

}  // namespace engine::gfxdetail
