#pragma once
// A fresh engine and UI per test, a canvas builder and a pointer driver that feeds samples straight
// into the UI system (no window, no Input).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/Widgets.h"

namespace uitest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}
inline std::string JournalText() {
  std::string s;
  for (auto& e : Journal()) s += (s.empty() ? "" : " ") + e;
  return s;
}

// Logs every pointer event as "<object>:<event>".
struct Probe : engine::Component, engine::IPointerHandler {
  bool logMoves = false;
  void Log(const char* what) { Journal().push_back(Name() + ":" + what); }
  void OnPointerDown(const engine::PointerEventData&) override { Log("down"); }
  void OnPointerUp(const engine::PointerEventData&) override { Log("up"); }
  void OnPointerClick(const engine::PointerEventData&) override { Log("click"); }
  void OnPointerEnter(const engine::PointerEventData&) override { Log("enter"); }
  void OnPointerExit(const engine::PointerEventData&) override { Log("exit"); }
  void OnBeginDrag(const engine::PointerEventData&) override { Log("begindrag"); }
  void OnDrag(const engine::PointerEventData&) override {
    if (logMoves) Log("drag");
  }
  void OnEndDrag(const engine::PointerEventData&) override { Log("enddrag"); }
};

// Only taps: no drag handler, so drags go on up the chain.
struct TapProbe : engine::Component,
                  engine::IPointerDownHandler,
                  engine::IPointerUpHandler,
                  engine::IPointerClickHandler {
  void Log(const char* what) { Journal().push_back(Name() + ":" + what); }
  void OnPointerDown(const engine::PointerEventData&) override { Log("down"); }
  void OnPointerUp(const engine::PointerEventData&) override { Log("up"); }
  void OnPointerClick(const engine::PointerEventData&) override { Log("click"); }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    engine::RegisterUiTypes();
    eng = std::make_unique<engine::Engine>();
    ui().Reset();
    ui().SetScreenSize(1080, 1920);
  }
  void TearDown() override {
    ui().Reset();
    eng.reset();
  }
  static engine::UiSystem& ui() { return engine::UiSystem::Get(); }

  // A root canvas; without a reference size one canvas unit is one pixel.
  engine::Object* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    auto* o = engine::Object::Create(name);
    auto* c = o->AddComponent<engine::UICanvas>();
    c->sortingOrder = sortingOrder;
    return o;
  }
  // An element centred at `centre` (units from the parent's bottom-left corner, y up).
  engine::Object* MakeElement(const char* name, engine::Object* parent, engine::Vec2 centre,
                              engine::Vec2 size, bool image = true) {
    auto* o = engine::Object::Create(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(centre);
    if (image) o->AddComponent<engine::UIImage>();
    return o;
  }
  engine::Object* MakeStretch(const char* name, engine::Object* parent) {
    auto* o = engine::Object::Create(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    return o;
  }

  // Pointer driver; positions are screen pixels, y up.
  void Sample(engine::Vec2 p, bool pressed, bool held, bool released) {
    engine::PointerSample s;
    s.position = p;
    s.pressed = pressed;
    s.held = held;
    s.released = released;
    ui().ProcessPointer(s);
  }
  void Press(engine::Vec2 p) { Sample(p, true, true, false); }
  void Move(engine::Vec2 p) { Sample(p, false, true, false); }
  void Release(engine::Vec2 p) { Sample(p, false, false, true); }
  void Tap(engine::Vec2 p) {
    Press(p);
    Release(p);
  }
  // Moves in steps of at most `step` pixels.
  void DragTo(engine::Vec2 from, engine::Vec2 to, float step = 4.0f) {
    float d = engine::Vec2::Distance(from, to);
    int n = std::max(1, static_cast<int>(d / step));
    for (int i = 1; i <= n; ++i) Move(engine::Vec2::Lerp(from, to, static_cast<float>(i) / n));
  }

  // Draws all canvases into a fresh frame cleared to black.
  engine::Image Render(int w, int h) {
    engine::Image img(w, h, {0, 0, 0, 255});
    engine::Canvas c(img);
    ui().Draw(c);
    return img;
  }

  std::unique_ptr<engine::Engine> eng;
};

}  // namespace uitest
