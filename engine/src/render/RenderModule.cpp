#include "engine/render/RenderModule.h"
#include "engine/core/Guard.h"

#include <algorithm>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/gfx/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
std::vector<IRenderLayer*>& Layers() {
  static std::vector<IRenderLayer*> v;
  return v;
}
RenderModule* gModule = nullptr;

// The layers by order, ties in registration order, into `out`.
void SortedLayers(std::vector<IRenderLayer*>& out) {
  out = Layers();
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->Order() < out[j - 1]->Order(); --j) std::swap(out[j], out[j - 1]);
}
}  // namespace

void AddRenderLayer(IRenderLayer* layer) {
  if (!layer) return;
  auto& v = Layers();
  if (std::find(v.begin(), v.end(), layer) == v.end()) v.push_back(layer);
}

void RemoveRenderLayer(IRenderLayer* layer) {
  auto& v = Layers();
  v.erase(std::remove(v.begin(), v.end(), layer), v.end());
}

RenderModule::RenderModule(std::unique_ptr<IDisplay> display) : display_(std::move(display)) {
  RegisterRenderTypes();
  gModule = this;
}

RenderModule::~RenderModule() {
  if (gModule == this) gModule = nullptr;
}

RenderModule* RenderModule::Find() {
  return gModule;
}

void RenderModule::ScheduleScreenshot(float atSeconds, std::filesystem::path path) {
  shots_.push_back({atSeconds, std::move(path)});
  std::stable_sort(shots_.begin(), shots_.end(), [](const Shot& a, const Shot& b) { return a.at < b.at; });
}

void RenderModule::DrawCamera(Canvas& canvas, const Camera& camera) {
  struct Item {
    Renderer* r;
    int order;
    float z;
    unsigned long serial;
  };
  thread_local std::vector<Item> items;  // kept between frames
  items.clear();
  for (Renderer* r : Renderer::All()) {
    if (!r->GetObject() || !r->IsActiveAndEnabled()) continue;
    int layer = r->object().Layer();
    if (!(static_cast<unsigned>(camera.cullingMask) & (1u << layer))) continue;
    items.push_back({r, r->sortingOrder, r->WorldZ(), r->CreationSerial()});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.serial < b.serial;
  });
  canvas.Save();
  canvas.SetTransform(camera.WorldToPixels());
  for (const Item& it : items) {
    CallGuarded(HookSite(it.r, "Draw"), [&] { it.r->Draw(canvas, camera); });
  }
  canvas.Restore();
}

void RenderModule::RenderFrame() {
  int w = Screen::width(), h = Screen::height();
  if (frame_.Width() != w || frame_.Height() != h) frame_ = Image(w, h);
  canvas_.Reset(frame_);
  Canvas& canvas = canvas_;
  std::vector<Camera*>& cameras = cameras_;
  Camera::AllCameras(cameras);
  canvas.Clear(cameras.empty() ? Color::Black()
                               : Color{cameras.front()->backgroundColor.r, cameras.front()->backgroundColor.g,
                                       cameras.front()->backgroundColor.b, 1.0f});
  std::vector<IRenderLayer*>& layers = layers_;
  SortedLayers(layers);
  auto drawLayers = [&](bool negative) {
    for (IRenderLayer* l : layers) {
      if ((l->Order() < 0) != negative) continue;
      canvas.Save();
      canvas.SetTransform(Affine2D::Identity());
      CallGuarded(HookSite(static_cast<const Object*>(nullptr), "render layer Draw"),
                  [&] { l->Draw(canvas); });
      canvas.Restore();
    }
  };
  drawLayers(true);
  for (Camera* cam : cameras) DrawCamera(canvas, *cam);
  drawLayers(false);
  ++frames_;
}

void RenderModule::OnRender() {
  float now = Time::time();
  if (!drawFrames_ && (shots_.empty() || now < shots_.front().at - 1e-4f)) return;
  RenderFrame();
  if (display_) display_->Present(frame_);
  while (!shots_.empty() && now >= shots_.front().at - 1e-4f) {
    const Shot& s = shots_.front();
    if (frame_.SavePng(s.path)) LogInfo("screenshot at " + std::to_string(now) + " s: " + s.path.string());
    shots_.erase(shots_.begin());
  }
}

}  // namespace engine
