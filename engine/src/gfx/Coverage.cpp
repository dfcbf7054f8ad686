#include "Coverage.h"

namespace engine::gfxdetail {

void CoverageRaster::Begin(int x0, int y0, int x1, int y1) {
  x0_ = x0;
  y0_ = y0;
  w_ = std::max(0, x1 - x0);
  h_ = std::max(0, y1 - y0);
  stride_ = w_ + 2;
  size_t need = static_cast<size_t>(stride_) * h_;
  // The buffer is kept zero between shapes (Resolve clears what it reads), so only growth costs.
  if (acc_.size() < need) acc_.assign(need, 0.0f);
  if (cover_.size() < static_cast<size_t>(stride_)) cover_.resize(stride_);
  if (rowMin_.size() < static_cast<size_t>(h_)) {
    rowMin_.resize(h_);
    rowMax_.resize(h_);
  }
  std::fill_n(rowMin_.begin(), h_, stride_);
  std::fill_n(rowMax_.begin(), h_, -1);
}

void CoverageRaster::AddEdge(Vec2 p0, Vec2 p1) {
  float xa = p0.x - x0_, ya = p0.y - y0_, xb = p1.x - x0_, yb = p1.y - y0_;
  if (ya == yb || !(std::isfinite(xa) && std::isfinite(ya) && std::isfinite(xb) && std::isfinite(yb))) return;
  if ((ya <= 0 && yb <= 0) || (ya >= h_ && yb >= h_)) return;
  const float w = static_cast<float>(w_);
  // Right of the window an edge only changes cells nobody reads: cut it off.
  if (xa >= w && xb >= w) return;
  if (xa > w || xb > w) {
    float t = (w - xa) / (xb - xa);
    float ym = ya + (yb - ya) * t;
    if (xa > w) {
      xa = w;
      ya = ym;
    } else {
      xb = w;
      yb = ym;
    }
  }
  // Left of the window an edge still changes the winding of every pixel to its right: fold it onto x = 0.
  if (xa <= 0 && xb <= 0) {
    Line(0, ya, 0, yb);
    return;
  }
  if (xa < 0 || xb < 0) {
    float t = (0 - xa) / (xb - xa);
    float ym = ya + (yb - ya) * t;
    if (xa < 0) {
      Line(0, ya, 0, ym);
      Line(0, ym, xb, yb);
    } else {
      Line(xa, ya, 0, ym);
      Line(0, ym, 0, yb);
    }
    return;
  }
  Line(xa, ya, xb, yb);
}

namespace {
// Integral over x in [xl, xr] of max(c - x, 0).
inline float Ramp(float c, float xl, float xr) {
  if (c <= xl) return 0.0f;
  if (c >= xr) return (xr - xl) * (c - 0.5f * (xl + xr));
  float t = c - xl;
  return 0.5f * t * t;
}
}  // namespace

void CoverageRaster::Line(float xa, float ya, float xb, float yb) {
  if (ya == yb) return;
  float dir = 1.0f;
  if (ya > yb) {
    std::swap(xa, xb);
    std::swap(ya, yb);
    dir = -1.0f;
  }
  if (!(yb > 0.0f) || !(ya < static_cast<float>(h_))) return;  // outside (or not a number)
  const float dxdy = (xb - xa) / (yb - ya);
  // Clamped as floats first: a huge shape must not overflow the conversion.
  int ys = static_cast<int>(std::floor(std::max(ya, 0.0f)));
  int ye = static_cast<int>(std::ceil(std::min(yb, static_cast<float>(h_))));
  const float wmax = static_cast<float>(w_);
  for (int y = ys; y < ye; ++y) {
    float top = std::max(static_cast<float>(y), ya);
    float bot = std::min(static_cast<float>(y + 1), yb);
    if (bot <= top) continue;
    float x1 = std::clamp(xa + (top - ya) * dxdy, 0.0f, wmax);
    float x2 = std::clamp(xa + (bot - ya) * dxdy, 0.0f, wmax);
    float d = (bot - top) * dir;
    float* row = acc_.data() + static_cast<size_t>(y) * stride_;
    float xl = std::min(x1, x2), xr = std::max(x1, x2);
    int il = static_cast<int>(xl);
    int touchedHi;
    if (xr - il <= 1.0f || xr - xl < 1e-6f) {
      // Both ends inside one cell: the cell gets the part of the band right of the mean x.
      float xm = 0.5f * (x1 + x2) - il;
      row[il] += d * (1.0f - xm);
      row[il + 1] += d * xm;
      touchedHi = il + 1;
    } else {
      // Coverage contributed to column i is d * mean over the band of clamp(i + 1 - x, 0, 1);
      // deposit its differences so the prefix sum rebuilds it.
      int ir = static_cast<int>(std::ceil(xr));
      float s = d / (xr - xl);
      float prev = 0.0f;
      for (int i = il; i <= ir; ++i) {
        float c = i + 1.0f;
        float ci = s * (Ramp(c, xl, xr) - Ramp(c - 1.0f, xl, xr));
        row[i] += ci - prev;
        prev = ci;
      }
      touchedHi = ir;
    }
    rowMin_[y] = std::min(rowMin_[y], il);
    rowMax_[y] = std::max(rowMax_[y], touchedHi);
  }
}

}  // namespace engine::gfxdetail
