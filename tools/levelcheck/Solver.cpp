/*
 * Turns a grid of free, solid and no-draw cells into candidate strokes and sorts the winning ones
 * into groups. A Sight can travel as one line of text through Encode and Decode. MakeAttempt
 * derives the clearance, the end point and perhaps a waypoint from its seed and index, asks Route
 * for a path and trims it with Simplify; Families then compares winners by StrokeDistance. No
 * state is kept between calls, so attempts can be made in any order.
 */
#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>
#include <random>

namespace levelcheck {

using engine::Vec2;

Cell Sight::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Cell::Solid;
  return cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Vec2 Sight::Centre(int x, int y) const {
  return {origin.x + (static_cast<float>(x) + 0.5f) * cell, origin.y + (static_cast<float>(y) + 0.5f) * cell};
}

bool Sight::CellOf(Vec2 p, int& x, int& y) const {
  if (!(cell > 0)) return false;
  const float fx = std::floor((p.x - origin.x) / cell), fy = std::floor((p.y - origin.y) / cell);
  // Negated so that a NaN coordinate is refused too, and done on floats because converting an
  // out-of-range float to int is undefined. With origin 0 and cell 0.25, p.x = 0.6 gives
  // floor(2.4), column 2.
  if (!(fx >= 0 && fy >= 0 && fx < static_cast<float>(width) && fy < static_cast<float>(height))) return false;
  x = static_cast<int>(fx);
  y = static_cast<int>(fy);
  return true;
}

std::string Sight::Encode() const {
  char head[256];
  std::snprintf(head, sizeof head, "%.9g %.9g %.9g %d %d %.9g %.9g %.9g %.9g ", origin.x, origin.y, cell, width,
                height, start.x, start.y, goal.x, goal.y);
  std::string out = head;
  for (Cell c : cells) out += static_cast<char>('0' + static_cast<int>(c));
  return out;
}

bool Sight::Decode(const std::string& text, Sight& out) {
  Sight s;
  int used = 0;
  // %n stores how many characters were read and is not part of the returned count, hence 9. The
  // blank before it skips the separator, so `used` is the offset of the first cell digit.
  if (std::sscanf(text.c_str(), "%f %f %f %d %d %f %f %f %f %n", &s.origin.x, &s.origin.y, &s.cell, &s.width,
                  &s.height, &s.start.x, &s.start.y, &s.goal.x, &s.goal.y, &used) != 9)
    return false;
  // The limit of 4096 a side keeps Route's int products in range: its largest table has 4097 *
  // 4097 = 16,785,409 entries.
  if (!(s.cell > 0) || s.width <= 0 || s.height <= 0 || s.width > 4096 || s.height > 4096) return false;
  const std::string cells = text.substr(static_cast<size_t>(used));
  if (cells.size() != static_cast<size_t>(s.width) * static_cast<size_t>(s.height)) return false;
  s.cells.reserve(cells.size());
  for (char c : cells) {
    if (c < '0' || c > '2') return false;
    s.cells.push_back(static_cast<Cell>(c - '0'));
  }
  out = std::move(s);
  return true;
}

namespace {

// Projects p onto the segment and clamps to its ends: for a = (0, 0), b = (4, 0), p = (1, 1), t is
// 4 / 16 = 0.25 and the distance 1. A segment of no length is measured as a point, which avoids
// dividing by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  if (len2 <= 0) return Vec2::Distance(p, a);
  const float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f);
  return Vec2::Distance(p, a + ab * t);
}

// Marks in `keep` the points between first and last that the line needs; the caller marks the two
// ends. The point farthest from the chord is kept and splits the stretch, until each part lies
// within the tolerance.
void DouglasPeucker(std::span<const Vec2> line, size_t first, size_t last, float tolerance,
                    std::vector<bool>& keep) {
  if (last <= first + 1) return;
  float worst = -1;
  size_t at = first;
  for (size_t i = first + 1; i < last; ++i) {
    const float d = SegmentDistance(line[i], line[first], line[last]);
    if (d > worst) {
      worst = d;
      at = i;
    }
  }
  if (worst <= tolerance) return;
  keep[at] = true;
  DouglasPeucker(line, first, at, tolerance, keep);
  DouglasPeucker(line, at, last, tolerance, keep);
}

}  // namespace

std::vector<Vec2> Simplify(std::span<const Vec2> line, float tolerance, float minGap) {
  if (line.size() <= 2) return {line.begin(), line.end()};
  std::vector<bool> keep(line.size(), false);
  keep.front() = keep.back() = true;
  DouglasPeucker(line, 0, line.size() - 1, tolerance, keep);
  std::vector<Vec2> out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!keep[i]) continue;
    const bool lastPoint = i + 1 == line.size();
    if (!out.empty() && Vec2::Distance(line[i], out.back()) < minGap) {
      if (!lastPoint) continue;
      if (out.size() > 1) out.pop_back();  // the end counts more than the corner before it
    }
    out.push_back(line[i]);
  }
  return out;
}

std::vector<Vec2> Route(const Sight& s, Vec2 from, Vec2 to, float hang, float side) {
  int fx, fy, tx, ty;
  if (!s.CellOf(from, fx, fy) || !s.CellOf(to, tx, ty)) return {};
  const int w = s.width, h = s.height;
  // Blocked cells counted over rectangles in constant time.
  std::vector<int> sum(static_cast<size_t>((w + 1) * (h + 1)), 0);
  auto S = [&](int x, int y) -> int& { return sum[static_cast<size_t>(y * (w + 1) + x)]; };
  // S(x, y) counts the blocked cells left of column x and below row y. The extra row and column of
  // zeros spare the first cells a special case; the order matters, since each entry builds on
  // those before it.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      S(x + 1, y + 1) = (s.At(x, y) != Cell::Free) + S(x, y + 1) + S(x + 1, y) - S(x, y);
  auto blockedIn = [&](int x0, int y0, int x1, int y1) {  // inclusive, clamped to the grid
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w - 1), y1 = std::min(y1, h - 1);
    if (x0 > x1 || y0 > y1) return false;
    return S(x1 + 1, y1 + 1) - S(x0, y1 + 1) - S(x1 + 1, y0) + S(x0, y0) > 0;
  };
  // Rounded up to whole cells: with cells of 0.25, a hang of 1.5 is 6 cells and a side of 0.4 is
  // 1.6, so 2.
  const int hangCells = static_cast<int>(std::ceil(hang / s.cell));
  const int sideCells = static_cast<int>(std::ceil(side / s.cell));
  // The radius around both ends in which only the cell itself must be free. It grows with the hang
  // (1.5 gives 2.5), so the ground under the start does not block the first steps.
  const float relaxed = std::max(1.5f, hang + 1.0f);
  std::vector<int8_t> passable(static_cast<size_t>(w * h), -1);
  auto pass = [&](int x, int y) {
    int8_t& p = passable[static_cast<size_t>(y * w + x)];
    if (p < 0) {
      const Vec2 c = s.Centre(x, y);
      if (s.At(x, y) != Cell::Free)
        p = 0;
      else if (Vec2::Distance(c, from) < relaxed || Vec2::Distance(c, to) < relaxed)
        p = 1;
      else
        p = blockedIn(x - sideCells, y - hangCells, x + sideCells, y + 1) ? 0 : 1;
    }
    return p == 1;
  };
  // A Solid start is let through, since the search expands it without testing it; a Solid goal in
  // another cell fails pass() and ends as an empty route.
  if (s.At(fx, fy) == Cell::NoDraw || s.At(tx, ty) == Cell::NoDraw) return {};
  // A* over the eight neighbours; a diagonal step needs both cells beside it passable.
  const size_t n = static_cast<size_t>(w * h);
  std::vector<float> cost(n, 1e30f);
  std::vector<int> came(n, -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  auto index = [w](int x, int y) { return y * w + x; };
  // The straight distance in cells does not exceed the cost of the steps (1 or 1.414 each), so the
  // goal's cost is the lowest when it is first popped and the search can stop there.
  auto guess = [&](int x, int y) { return std::hypot(static_cast<float>(x - tx), static_cast<float>(y - ty)); };
  cost[static_cast<size_t>(index(fx, fy))] = 0;
  open.push({guess(fx, fy), index(fx, fy)});
  const int goalIndex = index(tx, ty);
  while (!open.empty()) {
    const auto [f, at] = open.top();
    open.pop();
    if (at == goalIndex) break;
    const int x = at % w, y = at / w;
    // A cell is pushed again whenever a cheaper way to it turns up, so older entries stay queued.
    // Taking the guess off f gives the cost at the time of the push; the margin absorbs rounding.
    if (f - guess(x, y) > cost[static_cast<size_t>(at)] + 1e-4f) continue;  // a stale entry
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !pass(nx, ny)) continue;
        if (dx && dy && (!pass(x + dx, y) || !pass(x, y + dy))) continue;
        const float c = cost[static_cast<size_t>(at)] + (dx && dy ? 1.41421356f : 1.0f);
        const int ni = index(nx, ny);
        if (c < cost[static_cast<size_t>(ni)]) {
          cost[static_cast<size_t>(ni)] = c;
          came[static_cast<size_t>(ni)] = at;
          open.push({c + guess(nx, ny), ni});
        }
      }
  }
  // The start has no predecessor either, so a route within one cell must be told apart from an
  // unreached goal.
  if (goalIndex != index(fx, fy) && came[static_cast<size_t>(goalIndex)] < 0) return {};
  std::vector<Vec2> line;
  for (int at = goalIndex; at >= 0; at = at == index(fx, fy) ? -1 : came[static_cast<size_t>(at)])
    line.push_back(s.Centre(at % w, at / w));
  std::reverse(line.begin(), line.end());
  // The exact points replace the cell centres. A route within one cell has a single entry and
  // needs a second, or `to` would overwrite `from`.
  line.front() = from;
  if (line.size() == 1) line.push_back(to);
  line.back() = to;
  return Simplify(line, 0.1f, 0.3f);
}

Attempt MakeAttempt(const Sight& s, uint32_t seed, int index) {
  std::mt19937 rng(seed * 2654435761u + static_cast<uint32_t>(index) * 0x9E3779B9u + 7u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Each draw in a statement of its own, so every build draws them in the same order.
  float hang = 1.5f, side = 0.4f, dropX = 0.0f, dropY = 1.0f, hold = 0.0f;
  bool via = false;
  // Attempt 0 keeps the values above. The others get a hang of 0.5 to 2.5, a side of 0.2 to 0.7,
  // an end 0.2 to 2.5 above the goal and, in 35% of cases, a hold of 0.3 to 4 s.
  if (index > 0) {
    hang = 0.5f + 2.0f * unit(rng);
    side = 0.2f + 0.5f * unit(rng);
    dropX = -0.6f + 1.2f * unit(rng);
    dropY = 0.2f + 2.3f * unit(rng);
    via = unit(rng) < 0.6f;
    if (unit(rng) < 0.35f) hold = 0.3f + 3.7f * unit(rng);
  }
  // The end: above the goal, on the grid, in a free cell.
  const float lowX = s.origin.x + s.cell, highX = s.origin.x + static_cast<float>(s.width - 1) * s.cell;
  const float lowY = s.origin.y + s.cell, highY = s.origin.y + static_cast<float>(s.height - 1) * s.cell;
  Vec2 end{std::clamp(s.goal.x + dropX, lowX, highX), std::clamp(s.goal.y + dropY, lowY, highY)};
  for (int up = 0, x, y; up < 16 && s.CellOf(end, x, y) && s.At(x, y) != Cell::Free; ++up)
    end.y = std::min(end.y + s.cell, highY);
  std::vector<Vec2> line;
  // Each round halves the hang until a route is found: 1.5, 0.75, 0.375, then 0.1875 is under the
  // limit. The side stays the same.
  for (float h = hang; line.empty() && h >= 0.2f; h *= 0.5f) {
    if (!via) {
      line = Route(s, s.start, end, h, side);
      continue;
    }
    for (int tries = 0; tries < 24 && line.empty(); ++tries) {
      const int wx = static_cast<int>(unit(rng) * static_cast<float>(s.width));
      const int wy = static_cast<int>(unit(rng) * static_cast<float>(s.height));
      if (s.At(wx, wy) != Cell::Free) continue;
      const Vec2 waypoint = s.Centre(wx, wy);
      std::vector<Vec2> first = Route(s, s.start, waypoint, h, side);
      if (first.empty()) continue;
      std::vector<Vec2> second = Route(s, waypoint, end, h, side);
      if (second.empty()) continue;
      line = first;
      line.insert(line.end(), second.begin() + 1, second.end());
    }
    // Takes effect in the next round, so the plain route is tried with half the hang.
    if (line.empty()) via = false;  // no waypoint leads anywhere: go the plain way
  }
  if (line.empty()) line = {s.start, end};  // nothing clear: straight at it, as a last resort
  const std::vector<Vec2> kept = Simplify(line, 0.1f, 0.3f);
  Attempt a;
  a.points.assign(kept.begin() + 1, kept.end());
  if (a.points.empty()) a.points.push_back(end);
  a.hold = hold;
  return a;
}

namespace {

// The polyline's corners and points along it at most `step` apart.
std::vector<Vec2> Densify(std::span<const Vec2> line, float step) {
  std::vector<Vec2> out;
  if (line.empty()) return out;
  out.push_back(line[0]);
  for (size_t i = 1; i < line.size(); ++i) {
    const float len = Vec2::Distance(line[i], line[i - 1]);
    const int pieces = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int k = 1; k <= pieces; ++k)
      out.push_back(line[i - 1] + (line[i] - line[i - 1]) * (static_cast<float>(k) / static_cast<float>(pieces)));
  }
  return out;
}

float FarthestFrom(std::span<const Vec2> points, std::span<const Vec2> line) {
  float worst = 0;
  for (Vec2 p : points) {
    float nearest = 1e30f;
    for (size_t i = 0; i < line.size(); ++i)
      nearest = std::min(nearest, i == 0 ? Vec2::Distance(p, line[0]) : SegmentDistance(p, line[i - 1], line[i]));
    worst = std::max(worst, nearest);
  }
  return worst;
}

}  // namespace

float StrokeDistance(std::span<const Vec2> a, std::span<const Vec2> b) {
  if (a.empty() || b.empty()) return a.empty() && b.empty() ? 0.0f : 1e30f;
  // Both directions are needed: a stroke from (0, 0) to (1, 0) lies wholly on one from (0, 0) to
  // (5, 0), distance 0, but the longer one's end is 4 away, so the result is 4.
  return std::max(FarthestFrom(Densify(a, 0.25f), b), FarthestFrom(Densify(b, 0.25f), a));
}

std::vector<int> Families(std::span<const Attempt> winners, Vec2 start, float apart) {
  std::vector<int> out;
  std::vector<std::vector<Vec2>> founders;
  for (const Attempt& a : winners) {
    std::vector<Vec2> stroke{start};
    stroke.insert(stroke.end(), a.points.begin(), a.points.end());
    int family = -1;
    // Only the founder is compared, so two members of one family can lie farther than `apart` from
    // each other, and the grouping depends on the order of the winners.
    for (size_t f = 0; f < founders.size() && family < 0; ++f)
      if (StrokeDistance(founders[f], stroke) <= apart) family = static_cast<int>(f);
    if (family < 0) {
      family = static_cast<int>(founders.size());
      founders.push_back(std::move(stroke));
    }
    out.push_back(family);
  }
  return out;
}

}  // namespace levelcheck
