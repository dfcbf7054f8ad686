#pragma once
// Analytic area-coverage scanline rasterizer (internal). Edges are accumulated as signed area per
// cell over a pixel window; a prefix sum along each row then gives exact coverage for simple
// polygons. Overlapping parts with the same winding saturate at 1 (non-zero rule).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Math.h"

namespace engine::gfxdetail {

class CoverageRaster {
 public:
  // Starts a shape clipped to the pixel window [x0, x1) x [y0, y1) (non-empty).
  void Begin(int x0, int y0, int x1, int y1);
  // Edge in pixel coordinates. Any direction; a shape is a set of closed loops.
  void AddEdge(Vec2 p0, Vec2 p1);
  void AddLoop(const Vec2* pts, size_t n) {
    for (size_t i = 0; i < n; ++i) AddEdge(pts[i], pts[(i + 1) % n]);
  }
  // Calls fn(y, x, coverage, count, constant) for each row span that may hold coverage (pixel
  // coordinates; coverage 0..1 per pixel, some may be 0; with `constant` only coverage[0] is given
  // and holds for the whole span) and leaves the raster empty.
  template <class Fn>
  void Resolve(Fn&& fn);

 private:
  void Line(float xa, float ya, float xb, float yb);  // window-local, xa/xb in [0, w]
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0, stride_ = 0;
  std::vector<float> acc_;
  std::vector<float> cover_;
  std::vector<int> rowMin_, rowMax_;
};

// The first cell in [i, end) that is not zero (either sign), or end: sixteen or eight cells at a
// time, as long stretches between a shape's edges are all zero.
inline int SkipZeroCells(const float* row, int i, int end) {
#if defined(__SSE2__)
  const __m128i magnitude = _mm_set1_epi32(0x7FFFFFFF);
  auto load = [row](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k)); };
  for (; i + 16 <= end; i += 16) {
    const __m128i any = _mm_and_si128(
        _mm_or_si128(_mm_or_si128(load(i), load(i + 4)), _mm_or_si128(load(i + 8), load(i + 12))), magnitude);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) break;
  }
  for (; i + 8 <= end; i += 8) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 4));
    const __m128i any = _mm_and_si128(_mm_or_si128(lo, hi), magnitude);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) break;
  }
#else
  for (; i + 8 <= end; i += 8) {
    uint32_t bits[8];
    __builtin_memcpy(bits, row + i, sizeof bits);
    uint32_t any = 0;
    for (uint32_t b : bits) any |= b & 0x7FFFFFFFu;
    if (any) break;
  }
#endif
  while (i < end && row[i] == 0.0f) ++i;
  return i;
}

template <class Fn>
void CoverageRaster::Resolve(Fn&& fn) {
  for (int y = 0; y < h_; ++y) {
    int lo = rowMin_[y], hi = rowMax_[y];
    if (lo > hi) continue;
    float* row = acc_.data() + static_cast<size_t>(y) * stride_;
    const int end = std::min(hi + 1, w_);
    const int py = y + y0_;
    float sum = 0.0f;
    int i = lo;
    while (i < end) {
      // Cells an edge passed through vary; the cells between edges share one coverage.
      int start = i, n = 0;
      do {
        sum += row[i];
        row[i] = 0.0f;
        float a = std::fabs(sum);
        cover_[n++] = a < 1.0f ? a : 1.0f;
        ++i;
      } while (i < end && row[i] != 0.0f);
      fn(py, x0_ + start, cover_.data(), n, false);
      int run = i;
      i = SkipZeroCells(row, i, end);
      float a = std::fabs(sum);
      if (i > run && a > 1e-4f) {
        float c = a < 1.0f ? a : 1.0f;
        fn(py, x0_ + run, &c, i - run, true);
      }
    }
    for (int k = end; k <= hi; ++k) row[k] = 0.0f;
    // Edges right of the window were dropped, so a shape cut off by the window's right side leaves
    // a constant winding up to the window edge.
    float rest = std::fabs(sum);
    if (rest > 1e-4f && end < w_) {
      float c = rest < 1.0f ? rest : 1.0f;
      fn(py, x0_ + end, &c, w_ - end, true);
    }
    rowMin_[y] = stride_;
    rowMax_[y] = -1;
  }
}

}  // namespace engine::gfxdetail
