/*
 * Turns lists of points into stroked lines: one renderer strokes points that callers set, the
 * other records where its object has been and strokes that path. Both end in
 * Canvas::StrokePolyline with 2D points already in world space, so the canvas has to carry a
 * world-to-pixel transform by then. Trail points are expired and added in OnLateUpdate; Draw only
 * reads them and works out colour and width from their age. The working lists are members that
 * each Draw clears and refills, which keeps their storage from frame to frame.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderAssets.h"

namespace engine {

// Joins neighbouring keys with straight lines and holds the end values outside them, so keys must
// be in ascending time. With keys (0, 1) and (0.5, 3), t = 0.25 is halfway and gives 2. No keys at
// all gives 1, which is neutral as a factor.
float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const CurveKey &a = keys[i - 1], &b = keys[i];
    // Earlier keys were passed because t lies beyond them, so the first match brackets t. Two keys
    // at one time make a jump: the earlier value applies at that time, the later one just after
    // it.
    if (t <= b.time) {
      float span = b.time - a.time;
      return span > 0.0f ? math::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
    }
  }
  // Reached when t is NaN, since every comparison above is then false.
  return keys.back().value;
}

// ---- LineRenderer ----

void LineRenderer::SetPositionCount(int count) {
  count = std::max(0, count);
  // Growing repeats the last point, so the added segments have no length until SetPosition moves
  // them. A negative count empties the list.
  Vec3 fill = positions.empty() ? Vec3{} : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

// Does not grow the list: call SetPositionCount first. A bad index is logged and changes nothing.
void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0 || index >= positionCount()) {
    LogError("LineRenderer '" + (GetObject() ? Name() : std::string()) + "': SetPosition index " +
             std::to_string(index) + " outside 0.." + std::to_string(positionCount() - 1));
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    LogError("LineRenderer '" + (GetObject() ? Name() : std::string()) + "': GetPosition index " +
             std::to_string(index) + " outside 0.." + std::to_string(positionCount() - 1));
    return {};
  }
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> points) {
  positions.assign(points.begin(), points.end());
}

// Drops z and returns a fresh list. Without an object there is no transform to apply, so the
// points come back as they are.
std::vector<Vec2> LineRenderer::WorldPoints() const {
  std::vector<Vec2> out;
  out.reserve(positions.size());
  Affine2D m = useWorldSpace || !GetObject() ? Affine2D::Identity() : LocalToWorld();
  for (const Vec3& p : positions) out.push_back(m.Apply(p.XY()));
  return out;
}

// The end colour takes over only the alpha, so a gradient keeps its end hue while both ends fade
// together.
void LineRenderer::SetColor(Color c) {
  startColor = c;
  endColor.a = c.a;
}

void LineRenderer::Draw(Canvas& canvas, const Camera&) {
  if (positions.empty() || widthMultiplier <= 0.0f) return;
  scratch_.clear();
  Affine2D m = useWorldSpace ? Affine2D::Identity() : LocalToWorld();
  for (const Vec3& p : positions) scratch_.push_back(m.Apply(p.XY()));
  StrokeStyle style;
  // The points are transformed before stroking, so the object's scale stretches the path but not
  // this width.
  style.width = widthMultiplier;
  style.color = startColor;
  if (!(endColor == startColor)) style.endColor = endColor;
  if (!widthCurve.keys.empty()) {
    // The callback points at the member instead of copying the keys; style is local, so it is gone
    // before the renderer can be.
    const AnimationCurve* curve = &widthCurve;
    style.widthCurve = [curve](float t) { return curve->Evaluate(t); };
  }
  style.closed = loop;
  style.cap = roundCaps ? LineCap::Round : LineCap::Butt;
  if (!texture.empty()) {
    // The path is remembered even if the picture turned out empty, so a bad file is not requested
    // again every frame.
    if (!picture_ || loadedPath_ != texture) {
      picture_ = LoadPicture(texture);
      loadedPath_ = texture;
    }
    if (!picture_->Empty()) {
      float repeat = 1.0f;
      if (textureMode == LineTextureMode::Tile) {
        // Tile mode fixes the size of one copy in world units: a scale of 4 gives copies 0.25
        // long, whatever the line's length.
        repeat = textureScale.x != 0.0f ? 1.0f / std::fabs(textureScale.x) : 1.0f;
      } else {
        float length = 0;
        for (size_t i = 1; i < scratch_.size(); ++i) length += Vec2::Distance(scratch_[i - 1], scratch_[i]);
        // Two points have no separate closing edge, so it counts from three points on.
        if (loop && scratch_.size() > 2) length += Vec2::Distance(scratch_.back(), scratch_.front());
        float times = std::fabs(textureScale.x) > 0.0f ? std::fabs(textureScale.x) : 1.0f;
        // Here the copies are fitted to the whole line: length 10 with scale 2 gives a copy length
        // of 5.
        repeat = length > 0.0f ? length / times : 1.0f;
      }
      style.texture = picture_.get();
      style.textureLength = repeat;
      // The offset is a fraction of one copy: 0.5 with copies 5 long shifts by 2.5.
      style.textureOffset = textureOffset * repeat;
    }
  }
  canvas.StrokePolyline(scratch_, style);
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("widthCurve", &LineRenderer::widthCurve)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("roundCaps", &LineRenderer::roundCaps)
      .Field("texture", &LineRenderer::texture)
      .Field("textureScale", &LineRenderer::textureScale)
      .Field("textureOffset", &LineRenderer::textureOffset)
      .Field("textureMode", &LineRenderer::textureMode);
}

// ---- TrailRenderer ----

void TrailRenderer::OnLateUpdate() {
  // A trail lives for the whole level: room for a typical trail up front, so following a path
  // does not grow (and reallocate) the point lists frame after frame.
  if (points_.capacity() < kReservedPoints) points_.reserve(kReservedPoints);
  float now = Time::time();
  // New points go to the back, so expired ones form a run at the front and the scan can stop at
  // the first live one.
  size_t dead = 0;
  while (dead < points_.size() && now - points_[dead].born > time) ++dead;
  points_.erase(points_.begin(), points_.begin() + static_cast<long>(dead));
  // Expiry comes before this test, so a trail that stops emitting still shrinks away.
  if (!emitting) return;
  Vec2 p = transform().Position();
  // With a minimum distance of zero or less, a point is added every frame, even at rest.
  if (points_.empty() || Vec2::Distance(points_.back().position, p) >= std::max(0.0f, minVertexDistance))
    points_.push_back({p, now});
}

void TrailRenderer::Draw(Canvas& canvas, const Camera&) {
  // Also keeps the age division below from dividing by zero.
  if (points_.empty() || time <= 0.0f) return;
  float now = Time::time();
  path_.clear();
  colors_.clear();
  widths_.clear();
  // Sized from the capacity of points_, not its count, with space for the extra head point, so
  // these lists need to grow only after points_ has.
  const size_t room = std::max(points_.capacity(), points_.size() + 1) + 1;
  if (path_.capacity() < room) {
    path_.reserve(room);
    colors_.reserve(room);
    widths_.reserve(room);
  }
  auto add = [&](Vec2 p, float born) {
    // Age runs from 0 at the head to 1 at expiry: with time 2, a point 0.5 s old has age 0.25, so
    // widths 1 to 0 give 0.75.
    float age = math::Clamp01((now - born) / time);
    path_.push_back(p);
    colors_.push_back(Color::Lerp(startColor, endColor, age));
    widths_.push_back(math::Lerp(startWidth, endWidth, age));
  };
  for (const Point& p : points_) add(p.position, p.born);
  // The head follows the object between samples.
  if (emitting && Vec2::Distance(points_.back().position, transform().Position()) > 1e-5f)
    add(transform().Position(), now);
  // An object at rest can leave a single point, which has no segment to stroke.
  if (path_.size() < 2) return;
  StrokeStyle style;
  style.width = 1.0f;
  // One colour along the whole trail draws as a line of one colour (the rasterizer's cheaper path,
  // whose scratch the drawn lines have already grown).
  if (startColor == endColor)
    style.color = startColor;
  else
    style.vertexColors = colors_;
  style.vertexWidths = widths_;
  style.cap = roundCaps ? LineCap::Round : LineCap::Butt;
  canvas.StrokePolyline(path_, style);
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
  t.Base<Renderer>()
      .Field("emitting", &TrailRenderer::emitting)
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("roundCaps", &TrailRenderer::roundCaps);
}

}  // namespace engine
