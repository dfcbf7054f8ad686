/*
 * Fits content into a window at one scale, centred, and maps window points back through the same
 * box.
 */
#include "engine/gfx/Display.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect LetterboxRect(PixelSize window, PixelSize content) {
  if (window.width <= 0 || window.height <= 0 || content.width <= 0 || content.height <= 0) return {};
  float sx = static_cast<float>(window.width) / content.width;
  float sy = static_cast<float>(window.height) / content.height;
  float s = std::min(sx, sy);
  // A 1920x1200 window with 1280x720 content takes scale 1.5, giving a 1920x1080 box at y 60.
  float w = std::round(content.width * s), h = std::round(content.height * s);
  return {std::floor((window.width - w) * 0.5f), std::floor((window.height - h) * 0.5f), w, h};
}

Vec2 WindowToContent(Vec2 windowPoint, PixelSize window, PixelSize content) {
  Rect box = LetterboxRect(window, content);
  // An empty box would mean dividing by zero.
  if (box.Empty()) return windowPoint;
  return {(windowPoint.x - box.x) * content.width / box.w, (windowPoint.y - box.y) * content.height / box.h};
}

}  // namespace engine
