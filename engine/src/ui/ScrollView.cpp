// Vertical scroll view: normalized position, drag with rubber band, inertia, elastic return.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

// Resistance past the edge while dragging: the further out, the less the content follows.
float RubberDelta(float overStretch, float viewSize) {
  // A view without height would divide by zero below, so it gives no stretch at all.
  if (viewSize <= 0) return 0;
  // Keeps the sign of overStretch and approaches viewSize without reaching it: 100 past the edge
  // of a 400 view gives (1 - 1 / 1.1375) * 400, about 48.
  return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped approach of `current` to `target` over about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime, x = omega * dt;
  // Approximates e^-x; the result stays between 0 and 1 even for a long frame, so a large dt can't
  // blow the motion up.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step has passed the target: it then lands exactly there with zero velocity, so
  // the return can't swing to the other side. The division needs a nonzero dt, which Step ensures.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

}  // namespace

// Puts the edges of content and viewport into the viewport's own units, so they can be compared
// whatever scales lie between. On false, g isn't filled in and must not be used.
bool ScrollView::Measure(Geometry& g) const {
  Object* view = viewport.Get() ? viewport.Get() : GetObject();
  Object* c = content.Get();
  if (!c) return false;
  UiNode vn, cn;
  UiSystem& ui = UiSystem::Get();
  if (!ui.ComputeNode(view, vn) || !ui.ComputeNode(c, cn)) return false;
  Affine2D toView = vn.toPixels.Inverse() * cn.toPixels;
  const Rect& r = cn.rect;
  // Takes all four corners because in rotated content any of them can be the highest or lowest.
  float ys[4] = {toView.Apply({r.x, r.y}).y, toView.Apply({r.Right(), r.y}).y,
                 toView.Apply({r.x, r.Bottom()}).y, toView.Apply({r.Right(), r.Bottom()}).y};
  g.contentBottom = *std::min_element(ys, ys + 4);
  g.contentTop = *std::max_element(ys, ys + 4);
  g.viewBottom = vn.rect.y;
  g.viewTop = vn.rect.Bottom();
  // A screen step of one pixel up is one pixel down in the frame.
  g.unitsPerPixel = -vn.toPixels.Inverse().ApplyVector({0, 1}).y;
  return true;
}

// dy is in viewport units but the position is in those of the content's parent, so the vector is
// converted by way of pixels. Without a parent nothing moves.
void ScrollView::MoveContent(float dy) {
  Object* c = content.Get();
  if (!c || dy == 0.0f) return;
  Object* view = viewport.Get() ? viewport.Get() : GetObject();
  UiNode vn, pn;
  UiSystem& ui = UiSystem::Get();
  if (!ui.ComputeNode(view, vn) || !c->Parent() || !ui.ComputeNode(c->Parent(), pn)) return;
  Vec2 inParent = pn.toPixels.Inverse().ApplyVector(vn.toPixels.ApplyVector({0, dy}));
  // The content's own scale and rotation sit after its position, so the parent's units apply.
  c->transform.SetLocalPosition(c->transform.LocalPosition() + inParent);
}

// Returns the signed shift that brings the content back to rest, or zero within bounds. In a view
// from 0 to 400, content from -600 to 350 gives +50 and content from 30 to 1000 gives -30.
float ScrollView::Overshoot(const Geometry& g) {
  float contentH = g.contentTop - g.contentBottom, viewH = g.viewTop - g.viewBottom;
  // Must come before the edge tests: short content at rest has its bottom above the view's, which
  // the last test would take for overshoot.
  if (contentH <= viewH) return g.viewTop - g.contentTop;  // short content rests at the top
  if (g.contentTop < g.viewTop) return g.viewTop - g.contentTop;
  if (g.contentBottom > g.viewBottom) return g.viewBottom - g.contentBottom;
  return 0.0f;
}

float ScrollView::ScrollableHeight() const {
  Geometry g;
  if (!Measure(g)) return 0.0f;
  return (g.contentTop - g.contentBottom) - (g.viewTop - g.viewBottom);
}

// For content taller than the view, 1 is the top and 0 the bottom; a stretch past an edge gives
// values outside that range.
float ScrollView::VerticalNormalizedPosition() const {
  Geometry g;
  if (!Measure(g)) return 0.0f;
  float hidden = (g.contentTop - g.contentBottom) - (g.viewTop - g.viewBottom);
  // With nothing to scroll the division below has no meaning, so the answer is just whether the
  // content sits at the top.
  if (hidden <= 0.001f) return g.contentTop >= g.viewTop - 0.01f ? 1.0f : 0.0f;
  return (g.viewBottom - g.contentBottom) / hidden;
}

// Solves the getter's formula for the content's bottom, without clamping: 0.5 with 600 hidden puts
// it 300 below the view's. velocity_ is kept, so a glide goes on from the new place.
void ScrollView::SetVerticalNormalizedPosition(float value) {
  Geometry g;
  if (!Measure(g)) return;
  float hidden = (g.contentTop - g.contentBottom) - (g.viewTop - g.viewBottom);
  float wantBottom = g.viewBottom - value * hidden;
  MoveContent(wantBottom - g.contentBottom);
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
  if (!vertical || !IsActiveAndEnabled()) return;
  Geometry g;
  if (!Measure(g)) return;
  dragging_ = true;
  velocity_ = 0.0f;
  dragStartPointer_ = e.position;
  dragStartContentY_ = g.contentBottom;
  prevBottom_ = g.contentBottom;
}

void ScrollView::OnDrag(const PointerEventData& e) {
  if (!dragging_) return;
  Geometry g;
  if (!Measure(g)) return;
  // Measured from the start of the drag, not from the last event, so the resistance added below
  // doesn't build up from one event to the next.
  float want = dragStartContentY_ + (e.position.y - dragStartPointer_.y) * g.unitsPerPixel;
  Geometry at = g;
  at.contentTop += want - g.contentBottom;
  at.contentBottom = want;
  float over = Overshoot(at);
  if (over != 0.0f && movementType == MovementType::Clamped) want += over;
  // Adding over reaches the edge and subtracting the damped stretch goes past it again: 100 beyond
  // the edge of a 400 view ends up about 48 beyond.
  if (over != 0.0f && movementType == MovementType::Elastic)
    want += over - RubberDelta(over, g.viewTop - g.viewBottom);
  MoveContent(want - g.contentBottom);
}

// velocity_ stays as the drag left it; the next Step turns it into a glide or an elastic return.
void ScrollView::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

void ScrollView::OnLateUpdate() {
  Step(Time::unscaledDeltaTime());
}

void ScrollView::Step(float dt) {
  if (dt <= 0.0f) return;
  Geometry g;
  if (!Measure(g)) return;
  if (dragging_) {
    // Velocity follows the drag so the release can carry on.
    float now = g.contentBottom;
    float v = (now - prevBottom_) / dt;
    // Blends over several frames, about a sixth of the new speed at 60 frames per second, so one
    // jerky frame doesn't decide the release speed.
    velocity_ = math::Lerp(velocity_, v, std::min(1.0f, dt * 10.0f));
    prevBottom_ = now;
    return;
  }
  float over = Overshoot(g);
  // The elastic return goes before inertia and starts with the current velocity, so a fast glide
  // runs on past the edge a little before it turns back.
  if (movementType == MovementType::Elastic && over != 0.0f) {
    float next = SmoothDamp(g.contentBottom, g.contentBottom + over, velocity_, elasticity, dt);
    if (std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
    MoveContent(next - g.contentBottom);
  } else if (inertia && velocity_ != 0.0f) {
    // decelerationRate is the share of speed left after one second, whatever the frame rate: at
    // 0.25, two half-second steps each halve the speed.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
    MoveContent(velocity_ * dt);
  } else {
    velocity_ = 0.0f;
  }
  if (movementType == MovementType::Clamped) {
    // g predates the move above, so the edges are measured again. This also pulls content back
    // that left its bounds without any velocity.
    Geometry after;
    if (Measure(after)) {
      float o = Overshoot(after);
      if (o != 0.0f) {
        MoveContent(o);
        velocity_ = 0.0f;
      }
    }
  }
  prevBottom_ = g.contentBottom;
}

void ScrollView::Reflect(TypeBuilder<ScrollView>& t) {
  t.Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("vertical", &ScrollView::vertical)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("movementType", &ScrollView::movementType)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("raycastTarget", &ScrollView::raycastTarget);
  t.Op("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition)
      .Op("StopMovement", &ScrollView::StopMovement);
}

// ---- GridLayout ----

float GridLayout::PreferredHeight(int children) const {
  int columns = std::max(1, constraintCount);
  // Rounds up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows. No children means no rows,
  // and the height is the padding alone.
  int rows = (children + columns - 1) / columns;
  float h = paddingTop + paddingBottom;
  if (rows > 0) h += rows * cellSize.y + (rows - 1) * spacing.y;
  return h;
}

void GridLayout::Arrange(float width) {
  std::vector<Object*> cells;
  for (size_t i = 0; i < object().ChildCount(); ++i) {
    Object* c = object().Child(i);
    // Inactive and dying children take no cell, so the rest close up without gaps.
    if (c->ActiveSelf() && !c->IsPendingDestroy()) cells.push_back(c);
  }
  const int columns = std::max(1, constraintCount);
  // A single row that isn't full is aligned by the cells it has: 2 cells of 100 with spacing 10
  // make a block of 210 even if 3 columns are allowed.
  const int used = std::min(columns, static_cast<int>(cells.size()));
  const float blockW = used * cellSize.x + std::max(0, used - 1) * spacing.x;
  const float free = width - paddingLeft - paddingRight - blockW;
  const float share = childAlignment == GridAlignment::UpperLeft     ? 0.0f
                      : childAlignment == GridAlignment::UpperCenter ? 0.5f
                                                                     : 1.0f;
  const float left = paddingLeft + free * share;
  for (size_t i = 0; i < cells.size(); ++i) {
    auto* rt = cells[i]->GetComponent<RectTransform>();
    if (!rt) rt = cells[i]->AddComponent<RectTransform>();
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    float x = left + col * (cellSize.x + spacing.x), y = paddingTop + row * (cellSize.y + spacing.y);
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->sizeDelta = cellSize;
    // Cells hang from the parent's top left corner, and y is negated because it grows upward. With
    // a centred pivot, a 100 by 100 cell at x 110, y 0 is placed at (160, -50).
    rt->SetAnchoredPosition({x + rt->pivot.x * cellSize.x, -(y + (1.0f - rt->pivot.y) * cellSize.y)});
  }
  if (fitHeight) {
    if (auto* own = GetComponent<RectTransform>())
      own->SetSizeWithCurrentAnchors(1, PreferredHeight(static_cast<int>(cells.size())));
  }
}

void GridLayout::Reflect(TypeBuilder<GridLayout>& t) {
  t.Field("cellSize", &GridLayout::cellSize)
      .Field("spacing", &GridLayout::spacing)
      .Field("constraintCount", &GridLayout::constraintCount)
      .Field("paddingLeft", &GridLayout::paddingLeft)
      .Field("paddingRight", &GridLayout::paddingRight)
      .Field("paddingTop", &GridLayout::paddingTop)
      .Field("paddingBottom", &GridLayout::paddingBottom)
      .Field("childAlignment", &GridLayout::childAlignment)
      .Field("fitHeight", &GridLayout::fitHeight);
}

}  // namespace engine
