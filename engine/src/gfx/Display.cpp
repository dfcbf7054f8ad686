/*
 * Fits content into a window at one uniform scale and maps window points back into content pixels.
 * The mapping inverts the same box the fitting returns, so the two agree. A separate function
 * limits a frame size to a range of aspect ratios.
 */
#include "engine/gfx/Display.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect LetterboxRect(PixelSize window, PixelSize content) {
  if (window.width <= 0 || window.height <= 0 || content.width <= 0 || content.height <= 0) return {};
  float sx = static_cast<float>(window.width) / content.width;
  float sy = static_cast<float>(window.height) / content.height;
  // The smaller ratio makes both sides fit: 400 x 300 content in a 1000 x 500 window takes
  // min(2.5, 1.67), giving a 667 x 500 box at x = 166.
  float s = std::min(sx, sy);
  float w = std::round(content.width * s), h = std::round(content.height * s);
  return {std::floor((window.width - w) * 0.5f), std::floor((window.height - h) * 0.5f), w, h};
}

Vec2 WindowToContent(Vec2 windowPoint, PixelSize window, PixelSize content) {
  Rect box = LetterboxRect(window, content);
  if (box.Empty()) return windowPoint;
  // Not clamped: a point on the bars lands below 0 or past the content size.
  return {(windowPoint.x - box.x) * content.width / box.w, (windowPoint.y - box.y) * content.height / box.h};
}

Vec2 WindowPointToContent(Vec2 windowPoint, PixelSize window, PixelSize drawable, PixelSize content) {
  if (window.width > 0 && window.height > 0 && drawable.width > 0 && drawable.height > 0)
    windowPoint = {windowPoint.x * drawable.width / window.width,
                   windowPoint.y * drawable.height / window.height};
  else
    drawable = window;
  return WindowToContent(windowPoint, drawable, content);
}

PixelSize FrameSizeFor(PixelSize drawable) {
  if (drawable.width <= 0 || drawable.height <= 0) return {};
  // A drawable at most two pixels past the rounded limit keeps its full size.
  constexpr int kSlack = 2;
  const int widest = static_cast<int>(std::lround(drawable.height * kWidestAspect));
  if (drawable.width > widest + kSlack) return {widest, drawable.height};
  const int tallest = static_cast<int>(std::lround(drawable.width / kTallestAspect));
  if (drawable.height > tallest + kSlack) return {drawable.width, tallest};
  return drawable;
}

}  // namespace engine
