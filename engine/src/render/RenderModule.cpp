/*
 * Composes each frame in an image: layers of negative order, then the cameras, then the other
 * layers. OnRender decides whether a frame is needed, has RenderFrame draw it, presents it and
 * saves the screenshots that are due. The first camera may start from a kept picture of its
 * leading renderers, or clear only the rows that no renderer covers; later cameras draw over what
 * is there. Renderers and layers are called through CallGuarded, and the frame, canvas and lists
 * are reused between frames.
 */
#include "engine/render/RenderModule.h"
#include "engine/core/Engine.h"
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
// The engine's render layers (Engine::Context).
struct LayerList {
  // Plain pointers, not owned: a layer has to be removed before it is destroyed.
  std::vector<IRenderLayer*> layers;
};
std::vector<IRenderLayer*>& Layers() {
  return Engine::Get().Context<LayerList>().layers;
}
RenderModule* gModule = nullptr;

// The layers by order, ties in registration order, into `out`.
void SortedLayers(std::vector<IRenderLayer*>& out) {
  out = Layers();
  // Insertion sort on a copy, so registration order survives in the original. The strict
  // comparison never swaps equal orders, which keeps ties as registered.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->Order() < out[j - 1]->Order(); --j) std::swap(out[j], out[j - 1]);
}
}  // namespace

// Null and repeated layers are ignored, so a layer draws once per pass.
void AddRenderLayer(IRenderLayer* layer) {
  if (!layer) return;
  auto& v = Layers();
  if (std::find(v.begin(), v.end(), layer) == v.end()) v.push_back(layer);
}

void RemoveRenderLayer(IRenderLayer* layer) {
  // A layer may be removed after the engine is gone, or before a list was made.
  if (!Engine::Exists()) return;
  if (auto* list = Engine::Get().FindContext<LayerList>()) std::erase(list->layers, layer);
}

RenderModule::RenderModule(std::unique_ptr<IDisplay> display) : display_(std::move(display)) {
  RegisterRenderTypes();
  gModule = this;
}

RenderModule::~RenderModule() {
  // A newer module may have taken the slot; it must stay findable when an older one goes.
  if (gModule == this) gModule = nullptr;
}

RenderModule* RenderModule::Find() {
  return gModule;
}

void RenderModule::ScheduleScreenshot(float atSeconds, std::filesystem::path path) {
  shots_.push_back({atSeconds, std::move(path)});
  // OnRender takes shots from the front, so the earliest must come first; equal times keep their
  // scheduling order.
  std::stable_sort(shots_.begin(), shots_.end(), [](const Shot& a, const Shot& b) { return a.at < b.at; });
}

namespace {
// The camera's renderers in drawing order, into a list kept between frames.
const std::vector<Renderer*>& DrawList(const Camera& camera) {
  // The sort keys are read once per renderer, since WorldZ walks up the parents and would
  // otherwise run in every comparison.
  struct Item {
    Renderer* r;
    int order;
    float z;
    unsigned long serial;
  };
  thread_local std::vector<Item> items;
  // The caller gets a reference to this list, and the next call on the same thread overwrites it:
  // finish one camera before listing another.
  thread_local std::vector<Renderer*> out;
  items.clear();
  for (Renderer* r : Renderer::All()) {
    if (!r->GetObject() || !r->IsActiveAndEnabled()) continue;
    int layer = r->object().Layer();
    // One mask bit per layer: layer 3 is drawn when bit value 8 is set.
    if (!(static_cast<unsigned>(camera.cullingMask) & (1u << layer))) continue;
    items.push_back({r, r->sortingOrder, r->WorldZ(), r->CreationSerial()});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    // Serials differ between renderers, so the order is fully determined and does not flicker
    // between equal ones.
    return a.serial < b.serial;
  });
  out.clear();
  for (const Item& it : items) out.push_back(it.r);
  return out;
}

// Compares exactly: after even a tiny camera move the kept pixels would no longer line up.
bool SameView(const Affine2D& a, const Affine2D& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool SameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

void RenderModule::DrawCamera(Canvas& canvas, const Camera& camera) {
  const std::vector<Renderer*>& list = DrawList(camera);
  canvas.Save();
  canvas.SetTransform(camera.WorldToPixels());
  for (Renderer* r : list) CallGuarded(HookSite(r, "Draw"), [&] { r->Draw(canvas, camera); });
  canvas.Restore();
}

int RenderModule::ClearUncovered(Image& frame, const std::vector<Renderer*>& list, const Camera& camera,
                                 const Affine2D& view, uint32_t clearPixel) {
  const int w = frame.Width(), h = frame.Height();
  std::vector<uint8_t>& covered = rowsCovered_;
  covered.assign(static_cast<size_t>(h), 0);
  // Every row some renderer paints opaquely from side to side is painted over whatever it holds,
  // whichever renderer comes first.
  for (Renderer* r : list) {
    int top = 0, bottom = 0;
    if (!r->OpaqueRows(camera, view, w, h, top, bottom)) continue;
    // Rows may reach outside the frame: -20 to 30 in a frame 100 high becomes 0 to 30, with the
    // end row excluded.
    top = std::clamp(top, 0, h);
    bottom = std::clamp(bottom, 0, h);
    if (top < bottom) std::fill(covered.begin() + top, covered.begin() + bottom, uint8_t{1});
  }
  int cleared = 0;
  for (int y = 0; y < h; ++y) {
    if (covered[static_cast<size_t>(y)]) continue;
    // Writes pixels directly, without blending or the canvas transform, so it must run before the
    // renderers draw.
    std::fill_n(frame.Row(y), w, clearPixel);
    ++cleared;
  }
  return cleared;
}

int RenderModule::DrawCamera(Canvas& canvas, const Camera& camera, const uint32_t* clearPixel) {
  const std::vector<Renderer*>& list = DrawList(camera);
  // Without a clear pixel the frame keeps what earlier cameras and layers drew.
  const int cleared =
      clearPixel ? ClearUncovered(canvas.Target(), list, camera, camera.WorldToPixels(), *clearPixel) : 0;
  canvas.Save();
  canvas.SetTransform(camera.WorldToPixels());
  for (Renderer* r : list) CallGuarded(HookSite(r, "Draw"), [&] { r->Draw(canvas, camera); });
  canvas.Restore();
  return cleared;
}

// Works over three frames. Say the first three of five renderers stand still: frame one records
// their keys, frame two finds them unchanged, draws everything and copies the image after the
// third, and frame three starts from that copy and draws only the last two.
void RenderModule::DrawRetained(Canvas& canvas, const Camera& camera, uint32_t clearPixel) {
  const std::vector<Renderer*>& list = DrawList(camera);
  const Affine2D view = camera.WorldToPixels();
  const Color background = camera.backgroundColor;  // a renderer may blend towards it
  // The leading renderers that can say what they paint, and how many of them paint what they
  // painted last frame.
  keys_.clear();
  for (Renderer* r : list) {
    const uint64_t key = r->RetainKey();
    // Key 0 means the renderer cannot vouch for its pixels. The run ends there, because whatever
    // is drawn later lies on top of it.
    if (key == 0) break;
    keys_.push_back({r, key});
  }
  size_t stable = 0;
  const bool sameCamera =
      SameView(view, lastView_) && clearPixel == lastClear_ && SameColor(background, lastBackground_);
  if (sameCamera)
    while (stable < keys_.size() && stable < lastKeys_.size() && keys_[stable] == lastKeys_[stable]) ++stable;
  Image& frame = canvas.Target();
  // The copy holds only while every renderer in it is within the unchanged run. As each frame
  // compares with the one before, one changed key is enough to discard it.
  const bool reuse = retainedCount_ > 0 && retainedCount_ <= stable && SameView(view, retainedView_) &&
                     clearPixel == retainedClear_ && SameColor(background, retainedBackground_) &&
                     retained_.Width() == frame.Width() && retained_.Height() == frame.Height();
  size_t start = 0, snapshotAt = 0;
  if (reuse) {
    std::copy_n(retained_.Pixels(), static_cast<size_t>(frame.Width()) * frame.Height(), frame.Pixels());
    start = retainedCount_;
  } else {
    // Kept again only once a run of renderers has stayed the same for two frames: a backdrop that
    // moves every frame is not copied for nothing.
    retainedCount_ = 0;
    snapshotAt = stable;
    // Rows an opaque backdrop covers leave nothing of the clear to see.
    clearedRows_ = ClearUncovered(frame, list, camera, view, clearPixel);
  }
  retainedUsed_ = start;
  canvas.Save();
  canvas.SetTransform(view);
  for (size_t i = start; i < list.size(); ++i) {
    // At this point the frame holds exactly the renderers before i, so the copy must be taken
    // before the next one draws.
    if (i == snapshotAt && snapshotAt > 0) {
      retained_ = frame;  // same size after the first time: no allocation
      retainedCount_ = snapshotAt;
      retainedView_ = view;
      retainedClear_ = clearPixel;
      retainedBackground_ = background;
    }
    Renderer* r = list[i];
    CallGuarded(HookSite(r, "Draw"), [&] { r->Draw(canvas, camera); });
  }
  // If every renderer is unchanged, the loop ends before reaching that index, so the copy is taken
  // here.
  if (snapshotAt > 0 && snapshotAt == list.size()) {
    retained_ = frame;
    retainedCount_ = snapshotAt;
    retainedView_ = view;
    retainedClear_ = clearPixel;
    retainedBackground_ = background;
  }
  canvas.Restore();
  // This frame's keys become the ones to compare with, and the old buffer is reused.
  keys_.swap(lastKeys_);
  lastView_ = view;
  lastClear_ = clearPixel;
  lastBackground_ = background;
}

void RenderModule::RenderFrame() {
  int w = Screen::width(), h = Screen::height();
  if (frame_.Width() != w || frame_.Height() != h) frame_ = Image(w, h);
  canvas_.Reset(frame_);
  Canvas& canvas = canvas_;
  std::vector<Camera*>& cameras = cameras_;
  Camera::AllCameras(cameras);
  const Color clear = cameras.empty()
                          ? Color::Black()
                          : Color{cameras.front()->backgroundColor.r, cameras.front()->backgroundColor.g,
                                  cameras.front()->backgroundColor.b, 1.0f};
  std::vector<IRenderLayer*>& layers = layers_;
  SortedLayers(layers);
  // Such layers draw before the cameras, so the first camera must not overwrite the frame by
  // clearing or by copying the kept picture.
  const bool underLayers =
      std::any_of(layers.begin(), layers.end(), [](IRenderLayer* l) { return l->Order() < 0; });
  const bool retain = retain_ && !cameras.empty() && !underLayers;
  // With the retained backdrop the first camera lays down the whole frame itself; so does the first
  // camera without it when nothing is drawn before it (clearing only what its renderers leave).
  clearedRows_ = 0;
  const uint32_t clearPixel = Image::Pack(Rgba8::From(clear));
  const bool firstClears = !retain && !underLayers && !cameras.empty();
  // Clears the whole frame up front when there is no camera or when layers lie beneath the first
  // one.
  if (!retain && !firstClears) {
    canvas.Clear(clear);
    clearedRows_ = h;
  }
  retainedUsed_ = 0;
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
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (i == 0 && retain)
      DrawRetained(canvas, *cameras[0], clearPixel);
    else if (i == 0 && firstClears)
      clearedRows_ = DrawCamera(canvas, *cameras[0], &clearPixel);
    else
      DrawCamera(canvas, *cameras[i]);
  }
  drawLayers(false);
  ++frames_;
}

void RenderModule::OnRender() {
  float now = Time::time();
  // With drawing off, a frame is made only when a screenshot is due. The tolerance lets a shot at
  // 2.0 go at 1.99995.
  if (!drawFrames_ && (shots_.empty() || now < shots_.front().at - 1e-4f)) return;
  RenderFrame();
  if (display_) display_->Present(frame_);
  // Shots that fall due together all save this same frame.
  while (!shots_.empty() && now >= shots_.front().at - 1e-4f) {
    const Shot& s = shots_.front();
    if (frame_.SavePng(s.path)) LogInfo("screenshot at " + std::to_string(now) + " s: " + s.path.string());
    shots_.erase(shots_.begin());
  }
}

}  // namespace engine
