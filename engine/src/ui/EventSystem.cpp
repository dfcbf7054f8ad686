// Pointer routing: raycast over the laid-out canvases, press / drag / click / hover events, and the
// drawing of every canvas into the frame.
#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/gfx/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// HitNode has already found the point inside the rectangle. A graphic is still asked about the
// exact point through HitsLocal, while a scroll view with raycastTarget takes its whole rectangle,
// so a gap between its items still hits it.
bool CatchesPointer(const Object& o, Vec2 local, const Rect& rect) {
  for (auto& c : o.Components()) {
    if (!c->Enabled() || c->IsPendingDestroy()) continue;
    if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->raycastTarget && g->HitsLocal(local, rect))
      return true;
    if (auto* s = dynamic_cast<ScrollView*>(c.get()); s && s->raycastTarget) return true;
  }
  return false;
}

// Handlers inside a non-interactable group get no events.
bool GroupsInteractable(const Object* o) {
  // The walk goes upward from the object itself. A group with ignoreParentGroups ends it, but only
  // after its own interactable flag was tested, and a disabled group neither blocks nor ends it.
  for (; o; o = o->Parent()) {
    auto* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->Enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

template <class H>
bool HasHandler(const Object* o) {
  for (auto& c : o->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

// The first object up the chain from `start` with an enabled H in an interactable group chain.
template <class H>
Object* FindReceiver(Object* start) {
  // The receiver test comes before the root canvas test, so the root canvas itself can receive an
  // event but objects above it cannot.
  for (Object* o = start; o; o = o->Parent()) {
    if (HasHandler<H>(o) && GroupsInteractable(o)) return o;
    if (auto* c = o->GetComponent<UICanvas>(); c && c->IsRootCanvas()) break;
  }
  return nullptr;
}

bool IsInside(const Object* o, const Object* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

// Calls `fn` on every enabled H component of `o`; the component list is taken first so handlers
// may add or destroy components and objects.
template <class H>
static void Fire(Object* o, void (H::*fn)(const PointerEventData&), const char* hookName,
                 const std::function<const PointerEventData&()>& data) {
  // Callers pass what a Ref holds now, which is null when there was no receiver or it is gone.
  if (!o) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : o->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.Get();
    // An earlier handler in this loop may have destroyed or disabled this component, so it is
    // tested again just before its call.
    if (!c || !c->IsActiveAndEnabled()) continue;
    // data() runs again for each handler, so a later one sees null rather than an object that an
    // earlier one destroyed.
    CallGuarded(HookSite(c, hookName), [&] { (dynamic_cast<H*>(c)->*fn)(data()); });
  }
}

// Forgets the pointer state without firing events: a press or drag in progress ends with no up,
// end-drag or exit call. With worldToPixels_ gone, world-space canvases get no node until a new
// mapping is set.
void UiSystem::Reset() {
  nodes_.clear();
  nodeParts_.clear();
  laidOutInputs_.clear();
  layoutGeneration_ = ~0ul;
  parts_.clear();
  rootCanvases_.clear();  // allCanvases_ stays: the canvases that live go on being drawn
  partsGeneration_ = ~0ul;  // a generation the engine never reaches
  drawHooks_.clear();
  worldToPixels_ = nullptr;
  data_ = PointerEventData{};
  pressActive_ = false;
  overUi_ = false;
  press_.Reset();
  drag_.Reset();
  clickAtPress_.Reset();
  hit_.Reset();
  enter_.Reset();
  hovered_.clear();
  dragThreshold = 10.0f;
}

// data_ holds plain pointers that must not outlive their objects, so they are filled from the Refs
// each time the data is handed out. Handlers should be given this result, not data_ itself.
const PointerEventData& UiSystem::Data() {
  data_.hit = hit_.Get();
  data_.pointerEnter = enter_.Get();
  data_.pointerPress = press_.Get();
  data_.pointerDrag = drag_.Get();
  return data_;
}

PointerEventData UiSystem::PointerState() const {
  PointerEventData d = data_;
  d.hit = hit_.Get();
  d.pointerEnter = enter_.Get();
  d.pointerPress = press_.Get();
  d.pointerDrag = drag_.Get();
  return d;
}

// nodes_ holds parents before children and lower canvases before higher ones, so walking it
// backwards meets the topmost element first. Alpha is not tested here, so a fully faded element
// can still be hit unless its group turns blocksRaycasts off. The result points into nodes_ and is
// valid only until the next layout.
const UiNode* UiSystem::HitNode(Vec2 screen) const {
  Vec2 pixel{screen.x, screen_.y - screen.y};
  // Pointer positions have y pointing up and frame pixels have y pointing down: on a screen 600
  // high, y = 100 becomes pixel row 500.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const UiNode& n = *it;
    if (!n.blocksRaycasts || !n.clip.Contains(pixel)) continue;
    Object* o = n.object.Get();
    if (!o || !o->ActiveInHierarchy() || o->IsPendingDestroy()) continue;
    // The test is made in the element's own space, so a rotated or scaled rectangle is matched
    // exactly, not by its pixel bounds.
    Vec2 local = n.toPixels.Inverse().Apply(pixel);
    if (!n.rect.Contains(local)) continue;
    if (CatchesPointer(*o, local, n.rect)) return &n;
  }
  return nullptr;
}

Object* UiSystem::Raycast(Vec2 screen) const {
  const UiNode* n = HitNode(screen);
  return n ? n->object.Get() : nullptr;
}

// Compares the chain from the target up to its root canvas with the previous chain and tells only
// the difference. Moving from button A to button B in the same panel sends an exit to A and an
// enter to B, and nothing to the panel. Both loops go from the innermost object outward.
void UiSystem::SetHover(Object* target) {
  std::vector<Object*> now;
  for (Object* o = target; o; o = o->Parent()) {
    now.push_back(o);
    if (auto* c = o->GetComponent<UICanvas>(); c && c->IsRootCanvas()) break;
  }
  auto data = [this]() -> const PointerEventData& { return Data(); };
  std::vector<Ref<Object>> before = std::move(hovered_);
  hovered_.clear();
  for (Object* o : now) hovered_.emplace_back(o);
  // The new target is stored before the events go out, so exit handlers already see it as
  // pointerEnter.
  enter_.Reset(target);
  for (auto& r : before) {
    Object* o = r.Get();
    if (o && std::find(now.begin(), now.end(), o) == now.end())
      Fire<IPointerExitHandler>(o, &IPointerExitHandler::OnPointerExit, "OnPointerExit", data);
  }
  for (Object* o : now) {
    bool was = std::any_of(before.begin(), before.end(), [o](const Ref<Object>& r) { return r.Get() == o; });
    // Only entering asks the groups. An object whose group is switched off while hovered still
    // gets its exit.
    if (!was && GroupsInteractable(o))
      Fire<IPointerEnterHandler>(o, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter", data);
  }
}

void UiSystem::ProcessPointer(const PointerSample& s) {
  UpdateLayout();
  auto data = [this]() -> const PointerEventData& { return Data(); };
  // Ends the press in a fixed order: up, click, end of drag, then the state is cleared. The
  // handlers therefore still see the pressed and dragged objects and the dragging flag in their
  // data.
  auto release = [&](Object* hit, bool allowClick) {
    Object* press = press_.Get();
    Fire<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, "OnPointerUp", data);
    if (allowClick && data_.eligibleForClick) {
      // The click receiver is looked up again from where the pointer is now. It must be the one
      // found at the press, so sliding off a button before letting go cancels the click.
      Object* clickNow = FindReceiver<IPointerClickHandler>(hit);
      if (clickNow && clickNow == clickAtPress_.Get())
        Fire<IPointerClickHandler>(clickNow, &IPointerClickHandler::OnPointerClick, "OnPointerClick", data);
    }
    if (data_.dragging) Fire<IEndDragHandler>(drag_.Get(), &IEndDragHandler::OnEndDrag, "OnEndDrag", data);
    press_.Reset();
    drag_.Reset();
    clickAtPress_.Reset();
    data_.dragging = false;
    data_.eligibleForClick = false;
    pressActive_ = false;
    // Hover lasts only as long as a press, so the hovered chain gets its exits here.
    SetHover(nullptr);
  };

  Object* hit = Raycast(s.position);
  overUi_ = hit != nullptr;
  data_.pointerId = s.pointerId;
  hit_.Reset(hit);
  // Without an active press lastPosition_ belongs to no gesture, so the delta is zero and not a
  // jump.
  data_.delta = pressActive_ ? s.position - lastPosition_ : Vec2{};
  data_.position = s.position;

  if (s.pressed) {
    if (pressActive_) release(hit, false);  // a release we never saw
    // A press outside the focused field ends its editing. A press on nothing counts as outside,
    // because IsInside returns false for null.
    if (InputField* f = InputField::Focused(); f && !IsInside(hit, f->GetObject())) f->EndEdit();
    SetHover(hit);
    pressActive_ = true;
    data_.pressPosition = s.position;
    data_.delta = {};
    data_.dragging = false;
    data_.eligibleForClick = true;
    Object* down = FindReceiver<IPointerDownHandler>(hit);
    Object* click = FindReceiver<IPointerClickHandler>(hit);
    // An element that handles clicks but not presses still becomes the pressed one, so the
    // hand-off to a drag below can take its press away.
    press_.Reset(down ? down : click);
    clickAtPress_.Reset(click);
    drag_.Reset(FindReceiver<IDragHandler>(hit));
    Fire<IPointerDownHandler>(down, &IPointerDownHandler::OnPointerDown, "OnPointerDown", data);
  } else if (pressActive_ && (s.held || s.released)) {
    SetHover(hit);
    bool moved = data_.delta.x != 0.0f || data_.delta.y != 0.0f;
    if (moved && drag_.Get()) {
      bool began = false;
      // The distance is taken from the press point, not from the last sample, so slow movement
      // adds up. With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108),
      // exactly 10 away.
      if (!data_.dragging && Vec2::Distance(s.position, data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        began = true;
        Fire<IBeginDragHandler>(drag_.Get(), &IBeginDragHandler::OnBeginDrag, "OnBeginDrag", data);
        if (press_.Get() != drag_.Get()) {
          // Hand-off: the drag receiver is not the pressed element, which loses its press.
          Fire<IPointerUpHandler>(press_.Get(), &IPointerUpHandler::OnPointerUp, "OnPointerUp", data);
          data_.eligibleForClick = false;
          press_.Reset();
        }
      }
      // The sample that begins the drag also delivers its first OnDrag, so its movement is not
      // lost.
      if (data_.dragging || began) Fire<IDragHandler>(drag_.Get(), &IDragHandler::OnDrag, "OnDrag", data);
    }
  }
  // A sample that is neither pressed, held nor released also ends the press, but without a click.
  // A press and release in one sample pass through both branches and can click.
  if (pressActive_ && (s.released || (!s.held && !s.pressed))) release(hit, s.released);
  lastPosition_ = s.position;
}

void UiSystem::Draw(Canvas& frame) {
  // The frame's size becomes the screen size that layout and pointer tests use from here on.
  SetScreenSize(frame.Width(), frame.Height());
  UpdateLayout();
  std::vector<UIGraphic*>& graphics = drawGraphics_;  // reused for every node and frame
  for (const UiNode& n : nodes_) {
    if (n.alpha <= 0.0f || n.clip.Empty() || !n.object) continue;
    Object& o = *n.object;
    graphics.clear();
    for (auto& c : o.Components())
      if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && c->IsActiveAndEnabled()) graphics.push_back(g);
    // A node with no graphic is skipped unless draw hooks are set, since those are called for
    // plain objects too.
    if (graphics.empty() && drawHooks_.empty()) continue;
    frame.Save();
    frame.SetTransform(n.toPixels);
    frame.SetClip(n.clip);
    frame.SetAlpha(n.alpha);
    for (UIGraphic* g : graphics) g->DrawUi(frame, n.rect);
    for (auto& hook : drawHooks_) hook(o, frame, n);
    frame.Restore();
  }
}

}  // namespace engine
