/*
 * Keeps at most one pending purchase in a single shared state, shows its confirm panel and turns a
 * tap or the back key into a result. Purchase stores the product and callback, and the first press
 * ends the purchase through Answer, which queues the callback instead of running it. OnFrameBegin
 * drains that queue first, then reads input for whatever purchase is still open. Nothing here
 * locks, so all calls have to stay on the main thread.
 */
#include "sdk/Purchases.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Guard.h"
#include "engine/render/Input.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"

namespace sdk::purchases {

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Color kNavy = Color::FromRGBA8(0x0e, 0x16, 0x30, 0xd8);
constexpr Color kCream = Color::FromRGBA8(0xff, 0xf8, 0xee);
constexpr Color kInk = Color::FromRGBA8(0x2b, 0x30, 0x42);
constexpr Color kGrey = Color::FromRGBA8(0x7a, 0x81, 0x94);
constexpr Color kGreen = Color::FromRGBA8(0x3c, 0xbf, 0x7c);
constexpr Color kLight = Color::FromRGBA8(0xe4, 0xe7, 0xef);
constexpr Color kGold = Color::FromRGBA8(0xff, 0xc8, 0x3d);
constexpr Color kShadow = Color::FromRGBA8(0x00, 0x00, 0x00, 0x40);
constexpr const char* kBold = "fonts/DejaVuSans-Bold.ttf";

// `pending` decides whether a purchase is open, not `panel`: the three references can be empty
// while `pending` is true, when there was no scene to draw in.
struct State {
  bool pending = false;
  Product product;
  Callback done;
  std::vector<std::function<void()>> queue;  // answers for the next frame
  engine::Ref<Object> panel, confirm, cancel;
};
State& S() {
  static State s;
  return s;
}

Object* Box(const std::string& name, Object* parent, Vec2 size, Vec2 pos, Color color, float radius) {
  Object* o = Object::Create(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  auto* img = o->AddComponent<engine::UIImage>();
  img->color = color;
  img->cornerRadius = radius;
  // Taps are found by Hits, which tests the button rectangles itself, so these images need not be
  // raycast targets.
  img->raycastTarget = false;
  return o;
}
void Label(Object* parent, const std::string& text, float size, Vec2 box, Vec2 pos, Color color,
           bool bold = true) {
  Object* o = Object::Create("Label", parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->sizeDelta = box;
  rt->SetAnchoredPosition(pos);
  auto* t = o->AddComponent<engine::UIText>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = engine::TextAnchor::MiddleCenter;
  if (bold) t->font = kBold;
}

void OpenPanel(const Product& product) {
  State& s = S();
  // Leaving here keeps the purchase pending without a panel; OnFrameBegin tries again on each
  // later frame until a scene is active.
  if (!engine::Engine::Exists() || !engine::Engine::Get().ActiveScene()) return;
  Object* root = Object::Create("PurchasePanel");
  engine::Engine::Get().DontDestroyOnLoad(root);
  root->AddComponent<engine::UICanvas>()->sortingOrder = 31500;  // over the game, under a full-screen ad
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  const float ratio =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // A screen narrower than the layout's 0.5625 gets 0, any other gets 1: 1080 x 2400 is 0.45 and
  // takes 0, 1536 x 2048 is 0.75 and takes 1.
  scaler->matchWidthOrHeight = ratio < 1080.0f / 1920.0f ? 0.0f : 1.0f;
  Object* dim = Object::Create("Dim", root);
  auto* dimRect = dim->AddComponent<engine::RectTransform>();
  dimRect->anchorMin = {0, 0};
  dimRect->anchorMax = {1, 1};
  dimRect->sizeDelta = {0, 0};
  dim->AddComponent<engine::UIImage>()->color = kNavy;

  // The card itself is fully transparent and only groups its children; Shadow and Face carry the
  // visible colours.
  Object* card = Box("Card", root, {860, 760}, {0, 60}, Color{0, 0, 0, 0}, 0);
  Box("Shadow", card, {860, 760}, {0, -14}, kShadow, 60);
  Box("Face", card, {860, 760}, {0, 0}, kCream, 60);
  Object* badge = Box("Badge", card, {200, 56}, {-290, 325}, kGold, 16);
  Label(badge, "TEST STORE", 28, {200, 56}, {0, 0}, kInk);
  Label(card, "Confirm purchase", 64, {800, 100}, {0, 220}, kInk);
  Label(card, product.title, 84, {800, 120}, {0, 90}, kInk);
  Label(card, "Local test store: no money is charged.", 36, {800, 60}, {0, -20}, kGrey, false);
  Object* confirm = Box("Confirm", card, {560, 150}, {0, -150}, kGreen, 75);
  Label(confirm, "BUY", 64, {560, 150}, {0, 0}, Color::White());
  Object* cancel = Box("Cancel", card, {560, 110}, {0, -300}, kLight, 55);
  Label(cancel, "CANCEL", 44, {560, 110}, {0, 0}, kInk);
  s.panel.Reset(root);
  s.confirm.Reset(confirm);
  s.cancel.Reset(cancel);
}

void ClosePanel() {
  State& s = S();
  // The references are cleared even when the engine is gone and there is nothing left to destroy.
  if (s.panel && engine::Engine::Exists()) Object::Destroy(s.panel.Get());
  s.panel.Reset();
  s.confirm.Reset();
  s.cancel.Reset();
}

// Ends the pending purchase with `result`: the panel goes, the answer follows at the next frame.
void Answer(Result result) {
  State& s = S();
  // Only the first press counts: a second one, or a press with no purchase open, adds no answer.
  if (!s.pending) return;
  // Cleared before the callback is queued, so by the time it runs it can start another purchase
  // without being refused as Busy.
  s.pending = false;
  ClosePanel();
  Callback done = std::move(s.done);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  s.done = nullptr;
  const std::string id = s.product.id;
  engine::LogInfo(std::string("test store: ") + id +
                  (result == Result::Purchased ? " bought" : " cancelled"));
  s.queue.push_back([done, result] {
    if (done) done(result);
  });
}

// A missing object, an inactive one and one without a RectTransform all count as a miss.
bool Hits(const engine::Ref<Object>& o, Vec2 screen) {
  if (!o || !o->ActiveInHierarchy()) return false;
  auto* rt = o->GetComponent<engine::RectTransform>();
  return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace

void Purchase(const Product& product, Callback done) {
  State& s = S();
  if (s.pending) {
    engine::LogError("test store: a purchase of " + s.product.id + " is still open; " + product.id +
                     " refused");
    // Only the new caller's callback goes into the queue; the open purchase keeps its product,
    // callback and panel.
    s.queue.push_back([done] {
      if (done) done(Result::Busy);
    });
    return;
  }
  s.pending = true;
  s.product = product;
  s.done = std::move(done);
  OpenPanel(product);
}

// True from the call to Purchase until the answer, even while the panel could not be drawn yet.
bool PanelShown() {
  return S().pending;
}
std::string PanelProductId() {
  return S().pending ? S().product.id : std::string();
}
void PressConfirm() {
  Answer(Result::Purchased);
}
void PressCancel() {
  Answer(Result::Cancelled);
}
engine::Object* ConfirmButton() {
  return S().confirm.Get();
}
engine::Object* CancelButton() {
  return S().cancel.Get();
}

void PurchaseModule::OnFrameBegin(float) {
  State& s = S();
  std::vector<std::function<void()>> due;
  // Callbacks run from a local list, so one that queues another answer neither disturbs this loop
  // nor gets that answer before the next frame.
  due.swap(s.queue);
  for (auto& f : due)
    engine::CallGuarded(engine::HookSite(static_cast<const Object*>(nullptr), "test store callback"), f);
  // Tested after the callbacks: a purchase started by one of them already takes this frame's
  // input.
  if (!s.pending) return;
  // A panel lost with the engine that held it (tests, shutdown) is drawn again.
  if (!s.panel) OpenPanel(s.product);
  // A press outside both buttons does nothing, and Escape is looked at only in a frame without a
  // press.
  if (engine::Input::GetPointerDown()) {
    const Vec2 p = engine::Input::PointerPosition();
    if (Hits(s.confirm, p))
      PressConfirm();
    else if (Hits(s.cancel, p))
      PressCancel();
  } else if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    PressCancel();
  }
  // Also reached when the press above has just ended the purchase, so the tap that closes the
  // panel does not go on to the game.
  engine::Input::SwallowFrame();
}

void Reset() {
  // Must come first: overwriting the state only drops the reference and would leave the panel
  // object in the scene. An open purchase's callback is dropped without being called.
  ClosePanel();
  S() = State{};
}

}  // namespace sdk::purchases
