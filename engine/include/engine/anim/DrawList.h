#pragma once
// What a posed skeleton hands to a renderer: one item per drawn shape, back to front, already in
// skeleton space (the skeleton's position, flip and scale applied) with the final colour (shape x
// slot x skeleton). Plain data so any renderer (world, interface canvas, tools) can draw it.
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class DrawKind : uint8_t {
  Polygon,   // fill `points`, a simple outline (may be concave; either winding)
  Polyline,  // stroke `points` with `width`, round joins and caps; `closed` joins back to the start
  Picture,   // draw the picture `picture` onto the quad `points`: bottom-left, bottom-right,
             // top-right, top-left of the picture (a flipped skeleton mirrors the quad)
};

struct DrawItem {
  DrawKind kind = DrawKind::Polygon;
  std::vector<Vec2> points;
  float width = 0.0f;
  bool closed = false;
  Color color;
  std::string picture;  // asset path relative to assets/
  int slot = -1;        // index of the slot that drew it
};

// Reused from frame to frame: `count` items are valid, the storage beyond keeps its capacity.
struct DrawList {
  std::vector<DrawItem> items;
  size_t count = 0;

  void Clear() { count = 0; }
  DrawItem& Next();
  const DrawItem* begin() const { return items.data(); }
  const DrawItem* end() const { return items.data() + count; }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
};

}  // namespace engine
