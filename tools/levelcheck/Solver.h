#pragma once
// The stroke solver's plain pieces. The solver knows a level only as a player sees it when drawing
// is allowed: where things are (terrain and hazards alike, each a thing to keep the character
// away from), where the no-draw zones are, the start point and the goal. It never reads the level's
// LevelSolution. From that it makes seeded attempts (routes through the free space for a
// character hanging under the anchor, some through a random waypoint, ending above the goal,
// some held before the release), which the level checker plays through the game; the winners are
// grouped into families of strokes that go the same way.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace levelcheck {

enum class Cell : uint8_t { Free = 0, Solid = 1, NoDraw = 2 };

// The level as a player sees it, on a grid of square cells over the screen's view.
struct Sight {
  engine::Vec2 origin;  // world position of the lower-left corner of cell (0, 0)
  float cell = 0.25f;   // world units
  int width = 0, height = 0;
  std::vector<Cell> cells;  // row by row from the bottom
  engine::Vec2 start, goal;

  // Outside the grid is Solid: a finger cannot draw past the screen's edge.
  Cell At(int x, int y) const;
  engine::Vec2 Centre(int x, int y) const;
  // The cell holding `p`; false outside the grid.
  bool CellOf(engine::Vec2 p, int& x, int& y) const;

  // One line of text without tabs or line breaks, and back; Decode refuses a line that does not
  // describe a whole grid.
  std::string Encode() const;
  static bool Decode(const std::string& text, Sight& out);
};

// A stroke to try: the points after the start point, and how long the finger stays down at its
// end before it lets go.
struct Attempt {
  std::vector<engine::Vec2> points;
  float hold = 0;  // seconds
};

// A route through the free space from `from` to `to` (both included) on which a character hanging
// up to `hang` units below the path and `side` units to each side of it touches nothing; within
// 1.5 units of either end only the path itself must be clear (the character stands on the ground
// at the start and falls onto the goal at the end). Never through a no-draw cell. Grid corners,
// simplified; empty when there is no such route.
std::vector<engine::Vec2> Route(const Sight& sight, engine::Vec2 from, engine::Vec2 to, float hang, float side);

// The corners of a polyline that matter: Douglas-Peucker within `tolerance`, then every point
// closer than `minGap` to the one kept before it dropped (the first and last are kept).
std::vector<engine::Vec2> Simplify(std::span<const engine::Vec2> line, float tolerance, float minGap);

// Attempt `index` of the search under `seed`. Attempt 0 is the plain route over the obstacles to
// just above the goal, released at once; the others draw the character's size, the drop onto the
// goal, whether the route goes through a waypoint, and a hold of up to 4 s for about a third of
// them. Every point lies on the grid and is at least 0.3 units from the one before.
Attempt MakeAttempt(const Sight& sight, uint32_t seed, int index);

// How far apart two strokes are: the farthest any point of either lies from the other (the
// Hausdorff distance of the two polylines, taken on points 0.25 units apart), whatever the order
// or spacing of their corners.
float StrokeDistance(std::span<const engine::Vec2> a, std::span<const engine::Vec2> b);

// The family of each winning attempt (0, 1, ... in order of first appearance): an attempt joins
// the first family whose first member's stroke (from `start`) lies within `apart` units of its
// own. Holds do not count: a family is a way through the level.
std::vector<int> Families(std::span<const Attempt> winners, engine::Vec2 start, float apart = 1.5f);

}  // namespace levelcheck
