/*
 * Draws sample ads with ordinary UI objects on root canvases of their own. The full-screen overlay
 * is built by OpenOverlay, refreshed by UpdateOverlay and destroyed by CloseOverlay, while the
 * caller tests screen points against its card and close button. The banner and the rectangle are
 * built when first shown and then switched on and off through Keep and SetView. Their taps are
 * held in ViewTap until the caller takes them. The stored references decide what exists: an empty
 * one means there is nothing to update, hit or destroy.
 */
#include "sdk/AdViews.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "sdk/Ads.h"

namespace sdk::ads {

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

// Design pixels per dp (the 1080-wide design screen is 675 dp wide).
constexpr float kDp = 1.6f;
// Alpha 0xf2 is 242 of 255, about 95 %, so the game shows only faintly through the dim.
constexpr Color kNavy = Color::FromRGBA8(0x0e, 0x16, 0x30, 0xf2);
constexpr Color kCream = Color::FromRGBA8(0xff, 0xf8, 0xee);
constexpr Color kInk = Color::FromRGBA8(0x2b, 0x30, 0x42);
constexpr Color kGrey = Color::FromRGBA8(0x7a, 0x81, 0x94);
constexpr Color kGold = Color::FromRGBA8(0xff, 0xc8, 0x3d);
constexpr Color kShadow = Color::FromRGBA8(0x00, 0x00, 0x00, 0x40);
constexpr const char* kBold = "fonts/DejaVuSans-Bold.ttf";

// Remembers a tap on a banner or MREC for the network's next frame.
struct ViewTap : engine::Component, engine::IPointerClickHandler {
  bool pressed = false;
  void OnPointerClick(const engine::PointerEventData&) override { pressed = true; }
};

// With equal anchors `size` is the size itself; with anchors 0 to 1 it is added to the parent's
// size, so zero fills the parent. `pos` is the pivot's offset from the anchor.
engine::RectTransform* Rect(Object* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 pos = {}) {
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return rt;
}
// Boxes ignore the pointer unless `catches` is set, so a badge's box does not take the press meant
// for the view under it.
Object* Box(const std::string& name, Object* parent, Vec2 size, Vec2 pos, Color color, float radius,
            bool catches = false) {
  Object* o = Object::Create(name, parent);
  Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
  auto* img = o->AddComponent<engine::UIImage>();
  img->color = color;
  img->cornerRadius = radius;
  img->raycastTarget = catches;
  return o;
}
Object* Label(const std::string& name, Object* parent, const std::string& text, float size, Vec2 box,
              Vec2 pos, Color color, bool bold = true) {
  Object* o = Object::Create(name, parent);
  Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, box, pos);
  auto* t = o->AddComponent<engine::UIText>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = engine::TextAnchor::MiddleCenter;
  if (bold) t->font = kBold;
  return o;
}
// Writes only on a difference, so repeated updates with the same text leave the component alone.
void SetText(Object* o, const std::string& text) {
  if (!o) return;
  if (auto* t = o->GetComponent<engine::UIText>(); t && t->text != text) t->text = text;
}

// A root canvas over every game canvas, in the scene that survives loads.
Object* RootCanvas(const std::string& name, int order) {
  // Callers must expect null: without an engine or an active scene there is nowhere to create the
  // canvas.
  if (!engine::Engine::Exists() || !engine::Engine::Get().ActiveScene()) return nullptr;
  Object* root = Object::Create(name);
  engine::Engine::Get().DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<engine::UICanvas>();
  canvas->sortingOrder = order;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  const float ratio =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // Fits the whole 1080 by 1920 design on the screen. A 1080 by 2400 screen has ratio 0.45, below
  // 0.5625, and matches the width; a 3:4 screen has 0.75 and matches the height.
  scaler->matchWidthOrHeight = ratio < 1080.0f / 1920.0f ? 0.0f : 1.0f;
  return root;
}

void Badge(Object* parent, Vec2 pos, float scale) {
  Object* badge = Box("Badge", parent, {96 * scale, 56 * scale}, pos, kGold, 16 * scale);
  Label("Mark", badge, "AD", 32 * scale, {96 * scale, 56 * scale}, {}, kInk);
}

// An inactive object is never hit, so the close button does not count before it is shown.
bool Contains(const engine::Ref<Object>& o, Vec2 screen) {
  if (!o || !o->ActiveInHierarchy()) return false;
  auto* rt = o->GetComponent<engine::RectTransform>();
  return rt && rt->ContainsScreenPoint(screen);
}

// Reading a tap clears it, so each is reported once, and several clicks between two calls count as
// one. The search goes through the children because ViewTap sits on "View", below the root held in
// `o`.
bool TakeTap(const engine::Ref<Object>& o) {
  ViewTap* tap = o ? o->GetComponentInChildren<ViewTap>(true) : nullptr;
  if (!tap || !tap->pressed) return false;
  tap->pressed = false;
  return true;
}

}  // namespace

void AdViews::OpenOverlay(Format format, const std::string& networkName) {
  // An overlay still open is removed first, so two never stack and the references below belong to
  // the new one.
  CloseOverlay();
  // The order is above the 31000 of the banner and the rectangle, so the overlay covers them.
  Object* root = RootCanvas("AdOverlay", 32000);
  if (!root) return;
  overlay_.Reset(root);
  // The dim catches every press so nothing of the game below reacts.
  Object* dim = Object::Create("Dim", root);
  Rect(dim, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  dim->AddComponent<engine::UIImage>()->color = kNavy;

  Object* card = Object::Create("Card", root);
  Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 1000}, {0, 40});
  card_.Reset(card);
  Box("Shadow", card, {860, 1000}, {0, -14}, kShadow, 60);
  Box("Face", card, {860, 1000}, {0, 0}, kCream, 60, true);
  Badge(card, {-340, 445}, 1.0f);
  Label("Title", card, "Ad", 240, {800, 280}, {0, 250}, kInk);
  const char* kind = format == Format::Rewarded  ? "Sample rewarded video"
                     : format == Format::AppOpen ? "Sample app-open ad"
                                                 : "Sample interstitial";
  Label("Kind", card, kind, 56, {800, 80}, {0, 60}, kGrey);
  Label("Network", card, "from " + networkName, 40, {800, 60}, {0, -10}, kGrey, false);
  // A corner radius of half the side makes this box a circle, as with the close button below.
  Box("Ring", card, {260, 260}, {0, -200}, kGold, 130);
  countdown_.Reset(Label("Countdown", card, "", 120, {260, 260}, {0, -200}, kInk));
  line_.Reset(Label("Line", card, "", 44, {820, 70}, {0, -400}, kGrey));

  Object* close = Object::Create("Close", root);
  // The button hangs on the root, not the card: its corner sits 50 units inside the screen's top
  // right corner.
  Rect(close, {1, 1}, {1, 1}, {1, 1}, {150, 150}, {-50, -50});
  auto* img = close->AddComponent<engine::UIImage>();
  img->color = Color::White();
  img->cornerRadius = 75;
  Label("X", close, "\u00d7", 110, {150, 150}, {0, 6}, kInk);
  // Hidden until UpdateOverlay is told to show it.
  close->SetActive(false);
  close_.Reset(close);
}

void AdViews::UpdateOverlay(Format format, double secondsLeft, bool closeShown, bool rewardEarned) {
  if (!overlay_) return;
  // Rounds up, so 4.2 seconds left reads 5 and 0 appears only at the end. The small subtraction
  // keeps a value such as 5.0000001 from reading 6.
  const int whole = static_cast<int>(std::ceil(secondsLeft - 1e-6));
  if (countdown_) {
    countdown_->SetActive(whole > 0);
    SetText(countdown_.Get(), std::to_string(whole));
  }
  // Found by name, so it must match the name given in OpenOverlay.
  if (Object* ring = card_ ? card_->Find("Ring") : nullptr) ring->SetActive(whole > 0);
  std::string line;
  if (format == Format::Rewarded)
    line = rewardEarned ? "Reward earned! Close the ad to get it." : "Watch to the end for your reward";
  else
    line = whole > 0 ? "The ad can be closed in " + std::to_string(whole) + " s" : "Thanks for watching";
  SetText(line_.Get(), line);
  if (close_) {
    // CloseContains looks only at whether the button is active, so the faint button can be hit
    // like the bright one.
    close_->SetActive(closeShown);
    // Early on a rewarded video the close button is there but quiet: closing forfeits the reward.
    if (auto* img = close_->GetComponent<engine::UIImage>())
      img->color = format == Format::Rewarded && !rewardEarned ? Color{1, 1, 1, 0.45f} : Color::White();
  }
}

void AdViews::CloseOverlay() {
  // Destroying the root takes the card, button and labels with it. Once the engine is gone only
  // the references are dropped.
  if (overlay_ && engine::Engine::Exists()) Object::Destroy(overlay_.Get());
  overlay_.Reset();
  close_.Reset();
  card_.Reset();
  countdown_.Reset();
  line_.Reset();
}

bool AdViews::CloseContains(Vec2 screen) const {
  return Contains(close_, screen);
}
bool AdViews::CardContains(Vec2 screen) const {
  return Contains(card_, screen);
}

// Returns the canvas root, inactive, with the visible part in its child "View", which SetView
// looks up by name.
Object* AdViews::BuildView(Format format, Color background) {
  const bool banner = format == Format::Banner;
  Object* root = RootCanvas(banner ? "AdBanner" : "AdMRec", 31000);
  if (!root) return nullptr;
  // At 1.6 units per dp the rectangle is 480 by 400 and the banner 80 high; a banner width of 400
  // dp would give 640.
  const Vec2 size = banner ? Vec2{bannerWidthDp_ * kDp, 50 * kDp} : Vec2{300 * kDp, 250 * kDp};
  Object* view = Object::Create("View", root);
  // Anchor and pivot both lie at the bottom centre, so the view rests on the screen's lower edge.
  Rect(view, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, size);
  auto* img = view->AddComponent<engine::UIImage>();
  img->color = background;
  img->cornerRadius = banner ? 0 : 12;
  view->AddComponent<ViewTap>();
  if (banner) {
    Badge(view, {-size.x / 2 + 50, 0}, 0.7f);
    // The label is 120 narrower than the banner and moved 30 to the right, leaving the left end to
    // the badge.
    Label("Text", view, "Sample banner ad", 36, {size.x - 120, size.y}, {30, 0}, kInk);
  } else {
    Badge(view, {-size.x / 2 + 50, size.y / 2 - 34}, 0.7f);
    Label("Title", view, "Ad", 130, {size.x, 160}, {0, 40}, kInk);
    Label("Text", view, "Sample rectangle ad", 36, {size.x, 60}, {0, -90}, kGrey);
  }
  root->SetActive(false);
  return root;
}

void AdViews::SetView(Format format, bool shown, Color background) {
  engine::Ref<Object>& view = format == Format::Banner ? banner_ : mrec_;
  // Hiding a view that was never shown builds nothing. If building fails the reference stays
  // empty, and the next request to show tries again.
  if (!view && shown) view.Reset(BuildView(format, background));
  if (!view) return;
  if (Object* v = view->Find("View"))
    if (auto* img = v->GetComponent<engine::UIImage>()) img->color = background;
  if (view->ActiveSelf() != shown) view->SetActive(shown);
}

// Meant to be called repeatedly: it acts only when a view is wanted but absent, or its active
// state differs from the wanted one. A new background alone does not trigger it; the colour is
// applied with the next change of state.
void AdViews::Keep(bool bannerShown, Color bannerBackground, bool mrecShown, Color mrecBackground) {
  if ((bannerShown && !banner_) || (banner_ && banner_->ActiveSelf() != bannerShown))
    SetView(Format::Banner, bannerShown, bannerBackground);
  if ((mrecShown && !mrec_) || (mrec_ && mrec_->ActiveSelf() != mrecShown))
    SetView(Format::MRec, mrecShown, mrecBackground);
}

bool AdViews::TakeBannerPress() {
  return TakeTap(banner_);
}
bool AdViews::TakeMRecPress() {
  return TakeTap(mrec_);
}

// Removes the overlay and both views; a later Keep that wants a view builds it afresh.
void AdViews::Clear() {
  CloseOverlay();
  if (engine::Engine::Exists()) {
    if (banner_) Object::Destroy(banner_.Get());
    if (mrec_) Object::Destroy(mrec_.Get());
  }
  banner_.Reset();
  mrec_.Reset();
}

}  // namespace sdk::ads
