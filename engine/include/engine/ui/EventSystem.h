#pragma once
// Pointer events for the UI, the layout pass and the drawing of all canvases.
//
// Once per frame the UI system is given a pointer sample (the UiModule takes it from Input; tests
// feed samples directly). The topmost UI element under the pointer that catches it (a raycast
// target graphic or a scroll view, in a group chain that blocks raycasts) is the hit. Events go to
// the first object up the hit's parent chain that has an enabled component implementing the
// matching handler interface, in an interactable group chain; every such component on that object
// is called, in component order:
//   press:   enter (objects newly under the pointer), then OnPointerDown
//   move:    OnBeginDrag once the pointer is `dragThreshold` pixels from the press point, then
//            OnDrag on every movement. When the drag receiver is not the object that got the press
//            (a drag starting on a button inside a scroll view), the press object gets OnPointerUp
//            at that moment and no click follows: the drag has been handed off.
//   release: OnPointerUp (press object), OnPointerClick (when the click receiver under the
//            pointer is the one found at the press and no hand-off happened), OnEndDrag, then exit.
// All handlers run on the main thread in the input phase; they may create, destroy or disable
// objects (references are re-checked between calls).
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Geometry.h"

namespace engine {

class Canvas;
class UICanvas;
class RectTransform;
class CanvasGroup;
class RectMask2D;
class ScrollView;
class GridLayout;
class CanvasScaler;

// Positions are screen pixels with the origin at the bottom-left, y up (as Input gives them).
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // since the previous sample
  bool dragging = false;
  bool eligibleForClick = false;
  Object* hit = nullptr;           // topmost element under the pointer now (may be null)
  Object* pointerEnter = nullptr;  // same as hit while the pointer is in contact
  Object* pointerPress = nullptr;  // the object that got OnPointerDown (null after a hand-off)
  Object* pointerDrag = nullptr;   // the object that gets the drag events
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// Everything at once, each hook empty: for game widgets that take taps and drags and forward
// drags themselves (to a ScrollView's public drag hooks). Note that such a widget is its own drag
// receiver, so drags on it are not handed to a scroll view around it automatically.
class IPointerHandler : public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  void OnPointerDown(const PointerEventData&) override {}
  void OnPointerUp(const PointerEventData&) override {}
  void OnPointerClick(const PointerEventData&) override {}
  void OnPointerEnter(const PointerEventData&) override {}
  void OnPointerExit(const PointerEventData&) override {}
  void OnBeginDrag(const PointerEventData&) override {}
  void OnDrag(const PointerEventData&) override {}
  void OnEndDrag(const PointerEventData&) override {}
};

// One frame of the primary pointer. `pressed`/`released`: went down / up this frame; `held`: is
// down at the end of the frame. A tap inside one frame has pressed and released and not held.
struct PointerSample {
  Vec2 position;  // screen pixels, origin bottom-left, y up
  bool pressed = false;
  bool held = false;
  bool released = false;
  int pointerId = 0;
};

// Where an element sits after the layout pass. The list of the last layout is kept across frames
// for pointer queries, so the object is a handle: it reads empty once the element is destroyed.
// `canvas` is only valid right after a layout (drawing, routing).
struct UiNode {
  Ref<Object> object;
  Affine2D toPixels;  // local canvas units (y up) -> frame pixels (y down)
  Rect rect;          // local rectangle (pivot at the origin)
  Rect clip;          // pixel clip from masks above (and the frame)
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  const UICanvas* canvas = nullptr;
};

class UiSystem {
 public:
  // The one UI system of the process.
  static UiSystem& Get();

  // The frame's size in pixels. The UiModule keeps it at Screen's size; Draw uses the frame's.
  void SetScreenSize(int width, int height);
  Vec2 ScreenSize() const { return screen_; }
  // World-space canvases are placed through this world -> frame pixel mapping (the main camera's).
  // Without one they are not drawn and catch nothing.
  void SetWorldToPixels(std::function<bool(Affine2D&)> provider) { worldToPixels_ = std::move(provider); }

  // Brings every canvas's layout up to date (grids arrange their cells, rectangles are placed).
  // The layout is kept while nothing it reads has changed: the screen size, the root canvases and
  // their order, the components, children and activity of the laid-out objects (they are watched,
  // see Object::Watch), and for every element its transform, rectangle, group, mask, scroll view,
  // grid and scaler settings. World-space canvases follow the camera and are laid out every time.
  // A pointer that only moves changes none of it, nor does anything outside the canvases.
  void UpdateLayout();
  // How many times the layout was computed (tests, tools).
  long LayoutPasses() const { return layoutPasses_; }
  const std::vector<UiNode>& Nodes() const { return nodes_; }  // draw order, all canvases

  // Routes one pointer sample (runs the layout first).
  void ProcessPointer(const PointerSample& sample);
  // Draws every canvas into `frame` in order (runs the layout at the frame's size first).
  void Draw(Canvas& frame);

  // The topmost element that catches the pointer at a screen point (y up), or null.
  Object* Raycast(Vec2 screen) const;
  // True when the last routed pointer position is over an element that catches the pointer: the
  // world below must not react to it.
  bool IsPointerOverUI() const { return overUi_; }
  // The same for any screen point (uses the last layout).
  bool IsPointerOverUI(Vec2 screen) const { return Raycast(screen) != nullptr; }

  // Movement (pixels) from the press point after which a press becomes a drag.
  float dragThreshold = 10.0f;

  // Extra drawing for components the UI does not know (e.g. skeletons shown in the interface):
  // called for every drawn object after its own graphics, with the canvas transform set to the
  // object's local units. Returns nothing; draws if it recognises a component.
  using DrawHook = std::function<void(Object&, Canvas&, const UiNode&)>;
  void AddDrawHook(DrawHook hook) { drawHooks_.push_back(std::move(hook)); }

  // Forgets the pointer state, hooks and layout (tests, app shutdown).
  void Reset();

  // Layout of one object computed now from its parent chain (false when not under a root canvas).
  bool ComputeNode(const Object* o, UiNode& out) const;

  // The layout components of an object (the first of each kind, as GetComponent finds them). The
  // layout runs every frame over every element, so these are looked up once and kept until the
  // engine's lookup generation changes (a component added or destroyed, an object activated or
  // deactivated); what they say (enabled, alpha, sizes) is read fresh each time.
  struct Parts {
    RectTransform* rect = nullptr;
    UICanvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    ScrollView* scroll = nullptr;
    GridLayout* grid = nullptr;
    CanvasScaler* scaler = nullptr;
  };
  const Parts& PartsOf(const Object& o) const;
  // The press/drag state of the pointer (for tests and tools).
  // The object pointers in it are read from handles now (null once destroyed).
  PointerEventData PointerState() const;

 private:
  void LayoutTree(Object* o, const UiNode& parent, const UICanvas* canvas);
  void Relayout();
  void FindRootCanvases();
  friend class UICanvas;  // registers itself
  template <class Sink>
  void LayoutInputs(Sink& put) const;  // every word the layout reads, to `put`
  bool RootNode(const UICanvas& canvas, UiNode& out) const;
  bool ChildNode(const Object* o, const UiNode& parent, UiNode& out) const;
  const UiNode* HitNode(Vec2 screen) const;
  void SetHover(Object* target);

  mutable std::unordered_map<const Object*, Parts> parts_;
  mutable unsigned long partsGeneration_ = ~0ul;
  std::vector<UICanvas*> allCanvases_, rootCanvases_;
  std::vector<class UIGraphic*> drawGraphics_;
  Vec2 screen_{540, 960};
  std::function<bool(Affine2D&)> worldToPixels_;
  std::vector<UiNode> nodes_;
  std::vector<Parts> nodeParts_;                   // nodes_'s layout components, as laid out
  std::vector<uint32_t> laidOutInputs_;            // what the last layout read
  unsigned long layoutGeneration_ = ~0ul;  // Object::WatchedGeneration() of the layout
  unsigned long layoutMoves_ = ~0ul;       // Object::WatchedMoves() as the layout left them
  bool worldCanvas_ = true;  // a world-space root canvas was laid out (camera-bound: no reuse)
  long layoutPasses_ = 0;
  std::vector<DrawHook> drawHooks_;
  PointerEventData data_;
  Vec2 lastPosition_;
  bool pressActive_ = false;
  bool overUi_ = false;
  Ref<Object> press_, drag_, clickAtPress_, hit_, enter_;
  const PointerEventData& Data();  // data_ with its pointers refreshed from the handles
  std::vector<Ref<Object>> hovered_;
};

// Shorthand for gameplay: UiSystem::Get().IsPointerOverUI().
bool IsPointerOverUI();

}  // namespace engine
