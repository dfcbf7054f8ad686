// Rectangles, scalers, groups and the layout pass that places every UI element in frame pixels.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UICanvas.h"

namespace engine {

namespace {

// The rightmost factor acts first: a point is scaled, then rotated about the pivot, which is the
// local origin, and then moved to the pivot's place in the parent.
Affine2D LocalAffine(const Transform& t, Vec2 pivotPos) {
  return Affine2D::Translation(pivotPos) * Affine2D::Rotation(t.LocalRotation()) *
         Affine2D::Scaling(t.LocalScale());
}

// Pixel bounds of a local rectangle.
Rect PixelBounds(const Affine2D& m, const Rect& r) {
  // All four corners are mapped because rotation can make any of them the outermost. A 100 by 100
  // square turned by 45 degrees gets bounds about 141 wide, so clipping by a rotated parent is
  // looser than its real outline.
  Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.Right(), r.y}), c = m.Apply({r.Right(), r.Bottom()}),
       d = m.Apply({r.x, r.Bottom()});
  float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return {x0, y0, x1 - x0, y1 - y0};
}

bool ClipsChildren(const UiSystem::Parts& p) {
  if (p.mask && p.mask->Enabled()) return true;
  // A scroll view that names a viewport does not clip its own children here. A mask on the
  // viewport object can do that.
  if (p.scroll && p.scroll->Enabled() && !p.scroll->viewport) return true;
  return false;
}

void ApplyGroup(const UiSystem::Parts& p, UiNode& n) {
  CanvasGroup* g = p.group;
  if (!g || !g->Enabled()) return;
  // The node arrives holding its parent's values. A group of alpha 0.5 under a parent at 0.5 gives
  // 0.25, but 0.5 when it ignores parent groups. The two flags work alike: combined with the
  // parent's, or replacing them.
  if (g->ignoreParentGroups) {
    n.alpha = math::Clamp01(g->alpha);
    n.interactable = g->interactable;
    n.blocksRaycasts = g->blocksRaycasts;
  } else {
    n.alpha *= math::Clamp01(g->alpha);
    n.interactable = n.interactable && g->interactable;
    n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
  }
}

}  // namespace

// ---- RectTransform ----

Rect RectTransform::GetRect() const {
  // The rectangle is in the element's own space with the pivot at the origin, and is worked out
  // anew on each call. An object under no canvas gets an empty one.
  UiNode n;
  if (!UiSystem::Get().ComputeNode(GetObject(), n)) return {};
  return n.rect;
}

Vec2 RectTransform::Size() const {
  Rect r = GetRect();
  return {r.w, r.h};
}

// Solves the size formula of ChildNode for sizeDelta. With a parent 800 wide and anchors from 0 to
// 1, a size of 300 stores -500, and layout later adds the 800 back. Without a laid-out parent the
// span counts as 0 and sizeDelta is the size itself. An axis other than 0 means vertical.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  float parentSpan = 0.0f;
  UiNode pn;
  if (Object* p = object().Parent(); p && UiSystem::Get().ComputeNode(p, pn))
    parentSpan = axis == 0 ? pn.rect.w : pn.rect.h;
  float span = axis == 0 ? (anchorMax.x - anchorMin.x) : (anchorMax.y - anchorMin.y);
  (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSpan * span;
}

bool RectTransform::GetPixelCorners(Vec2 (&corners)[4]) const {
  UiNode n;
  if (!UiSystem::Get().ComputeNode(GetObject(), n)) return false;
  const Rect& r = n.rect;
  // The order starts at the x, y corner and goes along y first. On an unrotated overlay canvas,
  // where local y points up, that is lower left, upper left, upper right, lower right.
  corners[0] = n.toPixels.Apply({r.x, r.y});
  corners[1] = n.toPixels.Apply({r.x, r.Bottom()});
  corners[2] = n.toPixels.Apply({r.Right(), r.Bottom()});
  corners[3] = n.toPixels.Apply({r.Right(), r.y});
  return true;
}

// Tests the rectangle alone: clipping, activity and raycast flags play no part, unlike in HitNode.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  UiNode n;
  if (!UiSystem::Get().ComputeNode(GetObject(), n)) return false;
  Vec2 local = n.toPixels.Inverse().Apply({screen.x, UiSystem::Get().ScreenSize().y - screen.y});
  return n.rect.Contains(local);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

// ---- canvas, scaler, group ----

bool UICanvas::IsRootCanvas() const {
  // A canvas above counts even when it is disabled, so switching off an outer canvas does not turn
  // a nested one into a root.
  const UiSystem& ui = UiSystem::Get();
  for (const Object* o = object().Parent(); o; o = o->Parent())
    if (ui.PartsOf(*o).canvas) return false;
  return true;
}

void UICanvas::OnCreate() {
  UiSystem::Get().allCanvases_.push_back(this);
}

void UICanvas::OnDestroy() {
  // The list lives in the UiSystem, which is reached through the engine. Once the engine is gone
  // there is no list to leave.
  if (!Engine::Exists()) return;
  std::vector<UICanvas*>& all = UiSystem::Get().allCanvases_;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void UICanvas::Reflect(TypeBuilder<UICanvas>& t) {
  t.Field("renderMode", &UICanvas::renderMode).Field("sortingOrder", &UICanvas::sortingOrder);
}

// Blends the two ratios as logarithms, so doubling one and halving the other cancel out at match
// 0.5. A screen twice the reference width and equal in height gives logs 1 and 0, which blend to
// 0.5 and a scale of about 1.41. The negated tests also catch NaN, and such sizes give a scale of
// 1.
float CanvasScaler::ScaleWithScreen(Vec2 screen, Vec2 reference, float match) {
  if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1.0f;
  float m = math::Clamp01(match);
  float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
  return std::exp2(math::Lerp(logW, logH, m));
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
  // RootNode divides the screen by this scale, so a factor of zero or less is replaced by 1.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  return ScaleWithScreen(screen, referenceResolution, matchWidthOrHeight);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

Tween CanvasGroup::Fade(float to, float duration) {
  // The tween may outlive the group, so its setter holds a Ref and does nothing once the group is
  // gone.
  Ref<CanvasGroup> self(this);
  return Tweens::Value(GetObject(), alpha, to, duration, [self](float v) {
    if (CanvasGroup* g = self.Get()) g->alpha = v;
  });
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

// ---- layout pass ----

UiSystem& UiSystem::Get() {
  return Engine::Get().Context<UiSystem>();
}

bool IsPointerOverUI() {
  return UiSystem::Get().IsPointerOverUI();
}

// Remembers the component lookups per object, including those that found nothing. The whole memory
// is dropped when the engine's lookup generation moves, since the stored pointers and the object
// addresses used as keys may then be out of date.
const UiSystem::Parts& UiSystem::PartsOf(const Object& o) const {
  if (partsGeneration_ != Engine::LookupGeneration()) {
    parts_.clear();
    partsGeneration_ = Engine::LookupGeneration();
  }
  auto [it, fresh] = parts_.try_emplace(&o);
  if (fresh) {
    Parts& p = it->second;
    p.rect = o.GetComponent<RectTransform>();
    p.canvas = o.GetComponent<UICanvas>();
    p.group = o.GetComponent<CanvasGroup>();
    p.mask = o.GetComponent<RectMask2D>();
    p.scroll = o.GetComponent<ScrollView>();
    p.grid = o.GetComponent<GridLayout>();
    p.scaler = o.GetComponent<CanvasScaler>();
  }
  return it->second;
}

// A minimized window can report a size of 0. At least 1 by 1 keeps the scale and rectangle
// calculations away from zero sizes.
void UiSystem::SetScreenSize(int width, int height) {
  screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

// Starts a canvas's node: its transform to pixels, its rectangle, the full screen as clip, and its
// own group. A false result means there is no usable node, and Relayout then leaves out the whole
// canvas.
bool UiSystem::RootNode(const UICanvas& canvas, UiNode& out) const {
  const Object& o = canvas.object();
  out = UiNode{};
  out.object = const_cast<Object*>(&o);
  out.canvas = &canvas;
  out.clip = {0, 0, screen_.x, screen_.y};
  const Parts& parts = PartsOf(o);
  if (canvas.renderMode == RenderMode::WorldSpace) {
    Affine2D world;
    // A world-space canvas needs the mapping from world to pixels. Without one, or when the
    // mapping reports failure, the canvas cannot be placed.
    if (!worldToPixels_ || !worldToPixels_(world)) return false;
    const Transform& t = o.transform;
    out.toPixels = world * Affine2D::Translation(t.Position()) * Affine2D::Rotation(t.Rotation()) *
                   Affine2D::Scaling(t.LossyScale());
    // Used when the canvas has no RectTransform: a 100 by 100 rectangle around its centre.
    Vec2 size{100, 100}, pivot{0.5f, 0.5f};
    if (RectTransform* rt = parts.rect) size = rt->sizeDelta, pivot = rt->pivot;
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  } else {
    float s = 1.0f;
    if (auto* scaler = o.GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
      s = scaler->ScaleFor(screen_);
    // Local y points up from the bottom edge while pixel y points down, hence the negative scale
    // and the shift by the screen height. The rectangle is divided by the scale so that it still
    // fills the screen: 1920 pixels at scale 2 are 960 units.
    out.toPixels = {s, 0, 0, -s, 0, screen_.y};
    out.rect = {0, 0, screen_.x / s, screen_.y / s};
  }
  ApplyGroup(parts, out);
  return true;
}

// Places one object inside its parent's finished node, taking over the parent's alpha, flags and
// clip before its own group is applied. Parents must therefore be computed first. An object
// without a RectTransform is stretched over its parent.
bool UiSystem::ChildNode(const Object* o, const UiNode& parent, UiNode& out) const {
  out = UiNode{};
  out.object = const_cast<Object*>(o);
  out.canvas = parent.canvas;
  out.alpha = parent.alpha;
  out.interactable = parent.interactable;
  out.blocksRaycasts = parent.blocksRaycasts;
  out.clip = parent.clip;
  // The parent's clipping is applied here, to its children, so a mask does not cut its own object.
  if (parent.object && ClipsChildren(PartsOf(*parent.object)))
    out.clip = Rect::Intersect(out.clip, PixelBounds(parent.toPixels, parent.rect));

  const Parts& parts = PartsOf(*o);
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
  if (RectTransform* rt = parts.rect) {
    anchorMin = rt->anchorMin, anchorMax = rt->anchorMax, pivot = rt->pivot, sizeDelta = rt->sizeDelta;
  }
  const Rect& pr = parent.rect;
  Vec2 aMin{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
  Vec2 aMax{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
  // The size is the distance between the anchors plus sizeDelta. In an 800 by 600 parent, anchors
  // from 0 to 1 and a sizeDelta of (-20, -20) give 780 by 580. With a centred pivot the reference
  // point is (400, 300) from the parent's corner, and the local position is added to that.
  Vec2 size = (aMax - aMin) + sizeDelta;
  Vec2 reference{math::Lerp(aMin.x, aMax.x, pivot.x), math::Lerp(aMin.y, aMax.y, pivot.y)};
  Vec2 pivotPos = reference + o->transform.LocalPosition();
  out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  out.toPixels = parent.toPixels * LocalAffine(o->transform, pivotPos);
  ApplyGroup(parts, out);
  return true;
}

// Computes one object's node outside the layout pass by climbing to its root canvas and coming
// back down. It reads the current fields and skips the activity checks, so it also works for
// inactive objects and for changes not yet laid out. It returns false when no root canvas is found
// or that canvas cannot be placed.
bool UiSystem::ComputeNode(const Object* o, UiNode& out) const {
  std::vector<const Object*> chain;
  const UICanvas* root = nullptr;
  for (const Object* x = o; x; x = x->Parent()) {
    chain.push_back(x);
    if (UICanvas* c = PartsOf(*x).canvas; c && c->IsRootCanvas()) {
      root = c;
      break;
    }
  }
  if (!root || !RootNode(*root, out)) return false;
  // The last entry is the root, already in out, so the loop starts one below it. For button,
  // panel, canvas it visits panel and then button. The separate next is needed because ChildNode
  // clears its output before it reads the parent.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    UiNode next;
    ChildNode(chain[i], out, next);
    out = next;
  }
  return true;
}

// Adds the children depth first, each before its own descendants and after its earlier siblings.
// Draw follows this order and HitNode reverses it, so later siblings lie on top. An inactive child
// is skipped with everything below it.
void UiSystem::LayoutTree(Object* o, const UiNode& parent, const UICanvas* canvas) {
  for (size_t i = 0; i < o->ChildCount(); ++i) {
    Object* child = o->Child(i);
    if (!child->ActiveSelf() || child->IsPendingDestroy()) continue;
    UiNode n;
    ChildNode(child, parent, n);
    // Arrange needs the width that the first ChildNode worked out, and it may change the grid's
    // own size. The node is then computed again, so the children are placed against the final
    // rectangle.
    if (GridLayout* grid = PartsOf(*child).grid; grid && grid->Enabled()) {
      grid->Arrange(n.rect.w);
      ChildNode(child, parent, n);
    }
    nodes_.push_back(n);
    LayoutTree(child, n, canvas);
  }
}

void UiSystem::FindRootCanvases() {
  // Every canvas made and not destroyed, in creation order; which of them are roots, enabled and in
  // what order is decided every frame.
  std::vector<UICanvas*>& canvases = rootCanvases_;
  canvases.clear();
  // A root canvas has no canvas above it (asked of the few canvases there are, not of components).
  auto isRoot = [this](const UICanvas* c) {
    // Looks through all canvases, including disabled ones, to agree with IsRootCanvas.
    for (const Object* o = c->object().Parent(); o; o = o->Parent())
      for (const UICanvas* other : allCanvases_)
        if (other != c && other->GetObject() == o) return false;
    return true;
  };
  for (UICanvas* c : allCanvases_)
    if (c->IsActiveAndEnabled() && isRoot(c)) canvases.push_back(c);
  // By sorting order, equal orders as found (an insertion sort: a handful of canvases, no buffer).
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
      std::swap(canvases[j], canvases[j - 1]);
}

namespace {
// memcpy rather than std::bit_cast: the browser build's standard library has no bit_cast yet.
uint32_t Bits(float f) {
  // Comparing bits instead of values makes a NaN equal to itself, so one bad field does not force
  // a new layout on each call.
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Takes down the layout's inputs word by word.
struct Recorder {
  std::vector<uint32_t>& out;
  void operator()(uint32_t w) { out.push_back(w); }
};
// Holds this frame's inputs against those taken down, word by word, without a copy of them.
struct Comparer {
  const std::vector<uint32_t>& before;
  size_t at = 0;
  bool same = true;
  // The count goes on after a mismatch or past the end, so the caller can also notice a list that
  // has become shorter or longer.
  void operator()(uint32_t w) {
    same = same && at < before.size() && before[at] == w;
    ++at;
  }
};
}  // namespace

// Everything the layout pass reads, flattened, in a fixed order: equal inputs give the same layout.
template <class Sink>
void UiSystem::LayoutInputs(Sink& put) const {
  auto vec = [&put](Vec2 v) {
    put(Bits(v.x));
    put(Bits(v.y));
  };
  auto ptr = [&put](const void* p) {
    // Widened to 64 bits first, so the shift by 32 is valid where pointers have only 32 bits. A
    // pointer takes two words on each platform.
    const uint64_t bits = reinterpret_cast<uintptr_t>(p);
    put(static_cast<uint32_t>(bits));
    put(static_cast<uint32_t>(bits >> 32));
  };
  vec(screen_);
  for (const UICanvas* c : rootCanvases_) {
    ptr(c);
    put(static_cast<uint32_t>(c->sortingOrder));
  }
  // The laid-out objects themselves (alive, their children, activity and transforms) are not read
  // here: a change to any of them moves WatchedGeneration() or WatchedMoves(), which the caller
  // holds against the layout's.
  for (size_t i = 0; i < nodeParts_.size(); ++i) {
    const Parts& p = nodeParts_[i];
    if (const CanvasScaler* scaler = p.scaler) {
      // Bit 0 is the enabled flag and the mode sits above it, so a change to either changes the
      // word. The groups and grids below are packed the same way.
      put(scaler->Enabled() | static_cast<uint32_t>(scaler->uiScaleMode) << 1);
      vec(scaler->referenceResolution);
      put(Bits(scaler->matchWidthOrHeight));
      put(Bits(scaler->scaleFactor));
    }
    if (const RectTransform* rt = p.rect) {
      vec(rt->anchorMin);
      vec(rt->anchorMax);
      vec(rt->pivot);
      vec(rt->sizeDelta);
    }
    if (const CanvasGroup* g = p.group) {
      put(Bits(g->alpha));
      put(g->Enabled() | g->interactable << 1 | g->blocksRaycasts << 2 | g->ignoreParentGroups << 3);
    }
    if (p.mask) put(p.mask->Enabled());
    if (const ScrollView* sv = p.scroll) {
      put(sv->Enabled());
      ptr(sv->viewport.Get());
    }
    if (const GridLayout* g = p.grid) {
      put(g->Enabled() | g->fitHeight << 1 | static_cast<uint32_t>(g->childAlignment) << 2);
      vec(g->cellSize);
      vec(g->spacing);
      put(static_cast<uint32_t>(g->constraintCount));
      for (float f : {g->paddingLeft, g->paddingRight, g->paddingTop, g->paddingBottom}) put(Bits(f));
    }
  }
}

// Lays out again only when something has changed. The cheap counters are tested first, then the
// recorded inputs. FindRootCanvases must run before this, because LayoutInputs walks its result. A
// world-space canvas forces a new layout each time, as its mapping to pixels is not among the
// recorded inputs.
void UiSystem::UpdateLayout() {
  if (!Engine::Exists()) {
    nodes_.clear();
    nodeParts_.clear();
    layoutGeneration_ = ~0ul;
    return;
  }
  FindRootCanvases();
  if (layoutGeneration_ == Object::WatchedGeneration() && layoutMoves_ == Object::WatchedMoves() &&
      !worldCanvas_) {
    // Compared in place: an unchanged frame copies nothing.
    Comparer same{laidOutInputs_};
    LayoutInputs(same);
    // The length must match too, otherwise inputs that are only the beginning of the old ones
    // would pass as equal.
    if (same.same && same.at == laidOutInputs_.size()) return;
  }
  Relayout();
  // The inputs as the layout left them (grids place their cells and size themselves in it).
  if (layoutGeneration_ == Object::WatchedGeneration()) {
    laidOutInputs_.clear();
    Recorder take{laidOutInputs_};
    LayoutInputs(take);
    layoutMoves_ = Object::WatchedMoves();  // the moves the layout itself made (grids) included
  }
}

void UiSystem::Relayout() {
  ++layoutPasses_;
  // A grid that adds a rectangle to a cell changes the generation: the next call lays out again.
  layoutGeneration_ = Object::WatchedGeneration();
  // Only what is laid out now is watched (an object that left the canvases moves freely).
  for (const UiNode& n : nodes_)
    if (Object* o = n.object.Get()) o->Unwatch();
  // Cleared only after the loop above, which needs the old nodes to find the objects to unwatch.
  nodes_.clear();
  nodeParts_.clear();
  worldCanvas_ = false;
  for (UICanvas* c : rootCanvases_) {
    UiNode root;
    worldCanvas_ = worldCanvas_ || c->renderMode == RenderMode::WorldSpace;
    if (!RootNode(*c, root)) continue;
    // The canvas keeps its resulting scale and size, so they are as old as the last layout.
    c->scaleFactor_ = root.toPixels.UniformScale();
    c->size_ = {root.rect.w, root.rect.h};
    if (auto* grid = c->GetComponent<GridLayout>(); grid && grid->Enabled()) grid->Arrange(root.rect.w);
    nodes_.push_back(root);
    LayoutTree(&c->object(), root, c);
  }
  // From here a change to the components or children of any laid-out object bumps the watched
  // generation (watching them before taking the generation would miss nothing either).
  nodeParts_.reserve(nodes_.size());
  // Fills nodeParts_ in the order of nodes_. The copies spare LayoutInputs a lookup per object on
  // unchanged frames.
  for (const UiNode& n : nodes_) {
    Object* o = n.object.Get();
    o->Watch();
    nodeParts_.push_back(PartsOf(*o));
  }
}

}  // namespace engine
