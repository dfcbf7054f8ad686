/*
 * Draws a skeleton's draw list on a canvas and loads the pictures it names on first use, keeping
 * them in a cache owned by the engine.
 */
#include "engine/anim/SkeletonCanvas.h"
#include "engine/core/Engine.h"

#include <unordered_map>

#include "engine/core/Assets.h"

namespace engine {

namespace {
// Decoded skeleton pictures by path, owned by the engine (Engine::ContextOrProcess).
struct SkeletonPictures {
  std::unordered_map<std::string, Image> pictures;
};
std::unordered_map<std::string, Image>& Pictures() {
  return Engine::ContextOrProcess<SkeletonPictures>().pictures;
}
}  // namespace

const Image* FindSkeletonPicture(const std::string& path) {
  auto& pictures = Pictures();
  auto it = pictures.find(path);
  if (it == pictures.end()) {
    const std::filesystem::path file = Assets::Resolve(path);  // empty (logged) when refused
    // A refused path is stored as an empty image, so it is not tried again until
    // ClearSkeletonPictures. Returned pointers stay valid while other pictures are added, since
    // the map does not move its elements, but clearing the cache ends them.
    it = pictures.emplace(path, file.empty() ? Image() : Image::LoadPng(file)).first;
  }
  return it->second.Empty() ? nullptr : &it->second;
}

void ClearSkeletonPictures() {
  Pictures().clear();
}

void DrawSkeleton(Canvas& canvas, const DrawList& list) {
  for (const DrawItem& item : list) {
    switch (item.kind) {
      case DrawKind::Polygon:
        canvas.FillPolygon(item.points, item.color);
        break;
      case DrawKind::Polyline:
        canvas.StrokePolyline(item.points, item.width, item.color, item.closed);
        break;
      case DrawKind::Picture: {
        const Image* image = FindSkeletonPicture(item.picture);
        // A picture that is missing or lacks four corners is skipped and the other items are still
        // drawn.
        if (!image || item.points.size() != 4) break;
        // Our quads run bottom-left, bottom-right, top-right, top-left; the canvas wants top-left first.
        const Vec2 quad[4] = {item.points[3], item.points[2], item.points[1], item.points[0]};
        ImageStyle style;
        style.tint = item.color;
        canvas.DrawImage(*image, quad, style);
        break;
      }
    }
  }
}

}  // namespace engine
