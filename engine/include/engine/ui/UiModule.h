#pragma once
// Plugs the UI into the engine: the pointer from Input goes through the UI each frame, and the
// canvases draw as a render layer over the world.
//
// Add it after the input module (its OnFrameBegin reads Input's state for the frame, so it must
// run after Input::BeginFrame) and with the render module present. Call RegisterUiTypes() once
// before loading scenes.
#include "engine/core/Engine.h"
#include "engine/render/RenderLayer.h"

namespace engine {

// Registers RectTransform, UICanvas, CanvasScaler, CanvasGroup, RectMask2D, UIImage, UIText,
// Button, UIToggle, InputField, ScrollView and GridLayout (and their enums) for scene data.
// Safe to call more than once.
void RegisterUiTypes();

class UiModule final : public EngineModule, public IRenderLayer {
 public:
  // `layerOrder`: the render layer order of the canvases (>= 0: over the world).
  explicit UiModule(int layerOrder = 100);
  ~UiModule() override;

  void OnFrameBegin(float realDelta) override;
  int Order() const override { return order_; }
  void Draw(Canvas& frame) override;

 private:
  int order_;
  bool registered_ = false;
};

}  // namespace engine
