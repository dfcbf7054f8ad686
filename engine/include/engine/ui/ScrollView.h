#pragma once
// A vertical scroll view: `content` (a child of the viewport, usually anchored to the top and as
// tall as its grid) moves up and down inside `viewport` (default: this object, which then clips
// its children to its rectangle).
//
// verticalNormalizedPosition: 1 = the content's top at the viewport's top, 0 = its bottom at the
// viewport's bottom. Setting it moves the content at once; values outside 0..1 are allowed and,
// with Clamped movement, are pulled back to the range in the next late update (Elastic eases back
// over about `elasticity` seconds). Content shorter than the viewport reads 1 when its top is at the
// viewport's top.
//
// Drags on the view or on any child element without a drag handler of its own scroll the content
// (the press on the child is cancelled once the drag starts). Game widgets that handle drags
// themselves forward them to OnBeginDrag / OnDrag / OnEndDrag. After a drag the content keeps
// moving with inertia, slowing by `decelerationRate` per second. Motion uses real time.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<Object> content;
  Ref<Object> viewport;  // empty = this object
  bool vertical = true;
  bool horizontal = false;  // kept for data; only vertical scrolling moves content
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  bool raycastTarget = true;  // the viewport area catches the pointer (drags on empty space scroll)

  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // Content minus viewport height in canvas units (<= 0: nothing to scroll).
  float ScrollableHeight() const;
  float Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = 0.0f; }
  bool IsDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnLateUpdate() override;
  void OnDisable() override {
    dragging_ = false;
    velocity_ = 0.0f;
  }

  // Advances elastic return and inertia by `dt` real seconds (OnLateUpdate calls it).
  void Step(float dt);

  static void Reflect(TypeBuilder<ScrollView>& t);

 private:
  struct Geometry {
    float viewBottom = 0, viewTop = 0, contentBottom = 0, contentTop = 0;
    float unitsPerPixel = 1;  // viewport units per screen pixel
  };
  bool Measure(Geometry& g) const;
  // Moves the content by `dy` viewport units.
  void MoveContent(float dy);
  // How far the content is outside the allowed range (viewport units; 0 when inside).
  static float Overshoot(const Geometry& g);

  bool dragging_ = false;
  float velocity_ = 0.0f;           // viewport units per second
  float dragStartContentY_ = 0.0f;  // content bottom (viewport units) when the drag began
  Vec2 dragStartPointer_;
  float prevBottom_ = 0.0f;
};

enum class GridAlignment { UpperLeft, UpperCenter, UpperRight };

// Places the active children in rows of `constraintCount` columns from the top-left, each
// `cellSize` big with `spacing` between them, inside the padding. With `fitHeight` the grid's own
// height becomes the rows' height (what a scroll view's content needs). Children get top-left
// anchors and their anchored position and size set; ones without a RectTransform get one.
class GridLayout : public Component {
 public:
  Vec2 cellSize{300.0f, 300.0f};
  Vec2 spacing{0.0f, 0.0f};
  int constraintCount = 3;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  GridAlignment childAlignment = GridAlignment::UpperLeft;
  bool fitHeight = true;

  // Height the rows need for `children` cells (padding included).
  float PreferredHeight(int children) const;
  // Arranges the children now for a grid `width` canvas units wide (the layout pass calls it).
  void Arrange(float width);

  static void Reflect(TypeBuilder<GridLayout>& t);
};

}  // namespace engine
