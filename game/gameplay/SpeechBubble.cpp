#include "game/gameplay/SpeechBubble.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/Tutorial.h"

namespace game {

using engine::Rect;
using engine::Vec2;

namespace {

Rect Around(Vec2 centre, Vec2 size) {
  return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

float OverlapArea(const Rect& a, const Rect& b) {
  const float w = std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
  const float h = std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0.0f;
}

// How far `r` reaches out of `view`, as an area-like measure (0 when inside).
float Overflow(const Rect& r, const Rect& view) {
  const float out = std::max(0.0f, view.x - r.x) + std::max(0.0f, r.Right() - view.Right()) +
                    std::max(0.0f, view.y - r.y) + std::max(0.0f, r.Bottom() - view.Bottom());
  return out * std::max(r.w, r.h);
}

// The anchor and the character's face as they stand at the start, around the start point.
constexpr Rect kAnchorAndFace{-0.9f, -0.9f, 1.4f, 1.5f};
// The goal's face above its feet.
constexpr Rect kGoalFace{-0.5f, 1.6f, 1.0f, 1.0f};
// The tutorial hand around its fingertip (palm below, outline included).
constexpr Rect kHand{-0.2f, -0.7f, 0.5f, 0.9f};

Rect Shifted(const Rect& r, Vec2 by) {
  return {r.x + by.x, r.y + by.y, r.w, r.h};
}

}  // namespace

std::span<const SpeechBubble::Spot> SpeechBubble::Spots() {
  static const Spot spots[] = {
      {{1.55f, 0.15f}, {1, 1}},    // beside the anchor, right
      {{-1.55f, 0.15f}, {-1, 1}},  // beside it, left
      {{1.75f, -0.75f}, {1, -1}},  // below to the right, the tail pointing up
      {{-1.75f, -0.75f}, {-1, -1}},
      {{2.1f, -1.0f}, {1, -1}},  // the same, farther out (clear of a guide that rises slowly)
      {{-2.1f, -1.0f}, {-1, -1}},
      {{1.55f, 0.95f}, {1, 1}},  // above to the right
      {{-1.55f, 0.95f}, {-1, 1}},
      {{0.0f, 1.25f}, {1, 1}},  // straight above
  };
  return spots;
}

int SpeechBubble::Choose(Vec2 start, Vec2 boxSize, std::span<const Vec2> tailPoints, const Rect& view,
                         std::span<const Rect> keepClear) {
  int best = 0;
  float bestCost = std::numeric_limits<float>::infinity();
  const auto spots = Spots();
  for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
    const Vec2 centre = start + spots[i].offset;
    Rect box = Around(centre, boxSize);
    for (Vec2 p : tailPoints) {
      const Vec2 at = centre + Vec2{p.x * spots[i].tailScale.x, p.y * spots[i].tailScale.y};
      const float x0 = std::min(box.x, at.x), y0 = std::min(box.y, at.y);
      box = {x0, y0, std::max(box.Right(), at.x) - x0, std::max(box.Bottom(), at.y) - y0};
    }
    float cost = Overflow(box, view);
    for (const Rect& r : keepClear) cost += OverlapArea(box, r);
    if (cost <= 0) return i;
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  return best;
}

std::vector<Rect> SpeechBubble::KeepClear(Vec2 start) const {
  std::vector<Rect> out{Shifted(kAnchorAndFace, start)};
  if (Finish* f = Finish::instance.Get()) out.push_back(Shifted(kGoalFace, f->transform().Position()));
  GamePlayController* gp = GamePlayController::instance.Get();
  engine::Object* hand = gp ? gp->tutorial.Get() : nullptr;
  Tutorial* tutorial = hand && hand->ActiveInHierarchy() ? hand->GetComponent<Tutorial>() : nullptr;
  if (tutorial && tutorial->lineRenderer) {
    const std::vector<Vec2> guide = tutorial->lineRenderer->WorldPoints();
    out.push_back(Shifted(kHand, tutorial->transform().Position()));
    if (!guide.empty()) out.push_back(Shifted(kHand, guide.front() + Vec2{Tutorial::kWrapOffsetX, 0}));
    for (size_t i = 1; i < guide.size(); ++i) {
      const Vec2 a = guide[i - 1], b = guide[i];
      const int steps = std::max(1, static_cast<int>(Vec2::Distance(a, b) / 0.2f));
      for (int k = 0; k <= steps; ++k)
        out.push_back(Shifted(kHand, a + (b - a) * (static_cast<float>(k) / steps)));
    }
  }
  return out;
}

void SpeechBubble::Place() {
  engine::Camera* cam = engine::Camera::main();
  engine::Object* parent = object().Parent();
  if (!cam || !parent) return;
  const Vec2 start = parent->transform.Position();
  Rect view = cam->WorldViewBounds();
  view = {view.x + kScreenMargin, view.y + kBottomBar, view.w - 2 * kScreenMargin,
          view.h - kTopBar - kBottomBar};
  const std::vector<Rect> clear = KeepClear(start);
  std::vector<Vec2> tailPoints;
  if (engine::Object* t = tail.Get())
    if (auto* art = t->GetComponent<engine::ShapeRenderer>()) {
      const Vec2 at = t->transform.LocalPosition();
      for (Vec2 p : art->Outline()) tailPoints.push_back(at + p);
    }
  const Spot& spot = Spots()[Choose(start, size, tailPoints, view, clear)];
  transform().SetPosition(start + spot.offset);
  if (engine::Object* t = tail.Get()) t->transform.SetLocalScale(spot.tailScale);
  placed_ = true;
}

void SpeechBubble::OnUpdate() {
  // The first frame: every object of the level has started (the hand is shown or hidden by now).
  if (!placed_) Place();
}

void SpeechBubble::Reflect(engine::TypeBuilder<SpeechBubble>& t) {
  t.Field("size", &SpeechBubble::size).Field("tail", &SpeechBubble::tail);
}

SKYHOOK_REGISTER_COMPONENT(SpeechBubble);

}  // namespace game
