#pragma once
// Shape preparation for 2D colliders: every outline is checked and cut into pieces the physics
// backend accepts (convex, at most 8 vertices, no slivers, no near-duplicate points) before any of
// it reaches the backend. Pure functions, world units, no backend types.
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine::geometry {

// Points closer than this are one point (the backend merges points closer than half of it and
// fails on the rest).
constexpr float kWeldDistance = 0.005f;
// Most vertices the backend takes in one convex piece.
constexpr int kMaxPieceVertices = 8;

enum class PolygonError {
  None,
  TooFewPoints,      // fewer than 3 distinct, non-collinear points
  NonFinite,         // a NaN or infinite coordinate
  ZeroArea,          // all points on one line, or an area too small to collide with
  SelfIntersecting,  // two edges cross or touch away from their shared corner
};
std::string_view ToString(PolygonError e);

// A simple polygon made ready: closed outline without repeated or collinear points, counter-
// clockwise. `error` says why it was rejected (then `points` is empty).
struct CleanPolygon {
  std::vector<Vec2> points;
  PolygonError error = PolygonError::None;
};
// Removes consecutive duplicates (closer than kWeldDistance, the closing point included) and
// vertices on a straight line with their neighbours, orients the outline counter-clockwise and
// checks that it is simple with a real area.
CleanPolygon PreparePolygon(std::span<const Vec2> points);

// Twice the signed area (positive = counter-clockwise).
float SignedArea2(std::span<const Vec2> points);
bool IsConvex(std::span<const Vec2> ccwPoints);
// A counter-clockwise convex piece the backend takes as it is: 3..8 points, edges no shorter and
// the piece no thinner than kWeldDistance, no straight corners.
bool IsUsablePiece(std::span<const Vec2> ccwPoints);

// Cuts a simple polygon into convex counter-clockwise pieces of at most kMaxPieceVertices, none
// thinner than kWeldDistance (ear clipping, then merging neighbours while the union stays convex).
// On rejection the pieces are empty and `error` says why.
struct ConvexPieces {
  std::vector<std::vector<Vec2>> pieces;
  PolygonError error = PolygonError::None;
};
ConvexPieces DecomposePolygon(std::span<const Vec2> points);

// An open chain of segments: consecutive duplicates (closer than kWeldDistance) and non-finite
// points dropped. Fewer than 2 points left means nothing to collide with (empty result).
std::vector<Vec2> PrepareEdgeChain(std::span<const Vec2> points);

// A pill: the segment c0-c1 swept by `radius`. c0 == c1 is a plain circle.
struct Capsule {
  Vec2 c0;
  Vec2 c1;
  float radius = 0.0f;
};
// The capsule filling a box of `size` (absolute values) centred on the origin, its long axis along
// y when `vertical`, along x otherwise. The radius is half the smaller side, so a box that is wider
// across the axis than along it gives a circle.
Capsule MakeCapsule(Vec2 size, bool vertical);

}  // namespace engine::geometry
