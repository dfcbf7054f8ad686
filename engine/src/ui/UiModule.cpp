// The UI's place in the frame loop: type registration, pointer from Input, the render layer.
#include "engine/ui/UiModule.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/Widgets.h"

#include "engine/render/Input.h"

namespace engine {

// The strings are the names these enums and components are known by in data, separate from the C++
// identifiers. Changing a string breaks data that uses it, while renaming only the identifier
// doesn't.
void RegisterUiTypes() {
  RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                            {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                            {"WorldSpace", RenderMode::WorldSpace}});
  RegisterEnum<ScaleMode>({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                           {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
  RegisterEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                            {"Vertical", FillMethod::Vertical},
                            {"Radial360", FillMethod::Radial360}});
  RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                            {"UpperCenter", TextAnchor::UpperCenter},
                            {"UpperRight", TextAnchor::UpperRight},
                            {"MiddleLeft", TextAnchor::MiddleLeft},
                            {"MiddleCenter", TextAnchor::MiddleCenter},
                            {"MiddleRight", TextAnchor::MiddleRight},
                            {"LowerLeft", TextAnchor::LowerLeft},
                            {"LowerCenter", TextAnchor::LowerCenter},
                            {"LowerRight", TextAnchor::LowerRight}});
  RegisterEnum<ContentType>({{"Standard", ContentType::Standard},
                             {"IntegerNumber", ContentType::IntegerNumber},
                             {"DecimalNumber", ContentType::DecimalNumber}});
  RegisterEnum<MovementType>({{"Unrestricted", MovementType::Unrestricted},
                              {"Elastic", MovementType::Elastic},
                              {"Clamped", MovementType::Clamped}});
  RegisterEnum<GridAlignment>({{"UpperLeft", GridAlignment::UpperLeft},
                               {"UpperCenter", GridAlignment::UpperCenter},
                               {"UpperRight", GridAlignment::UpperRight}});
  RegisterType<RectTransform>("RectTransform");
  RegisterType<UICanvas>("UICanvas");
  RegisterType<CanvasScaler>("CanvasScaler");
  RegisterType<CanvasGroup>("CanvasGroup");
  RegisterType<RectMask2D>("RectMask2D");
  RegisterType<UIImage>("UIImage");
  RegisterType<UIText>("UIText");
  RegisterType<Button>("Button");
  RegisterType<UIToggle>("UIToggle");
  RegisterType<InputField>("InputField");
  RegisterType<ScrollView>("ScrollView");
  RegisterType<GridLayout>("GridLayout");
}

// Types are registered before the module joins the render layers. order_ is set in the initializer
// list, so it is in place when the layer is handed over.
UiModule::UiModule(int layerOrder) : order_(layerOrder) {
  RegisterUiTypes();
  AddRenderLayer(this);
  registered_ = true;
}

// The layer list was given a plain pointer to this module, so it has to be taken out before the
// module is gone.
UiModule::~UiModule() {
  if (registered_) RemoveRenderLayer(this);
}

// Order matters: the screen size is set first so that pointer handling sees this frame's size, and
// keys come last so that a field focused by this frame's click already receives them.
void UiModule::OnFrameBegin(float /*realDelta*/) {
  UiSystem& ui = UiSystem::Get();
  ui.SetScreenSize(Screen::width(), Screen::height());
  PointerSample s;
  // Position and button state are gathered into one sample, so the UI handles them as belonging to
  // the same moment.
  s.position = Input::PointerPosition();
  s.pressed = Input::GetPointerDown();
  s.held = Input::GetPointer();
  s.released = Input::GetPointerUp();
  ui.ProcessPointer(s);
  if (InputField* f = InputField::Focused()) {
    // Backspace comes first, so if it arrives in the same frame as Enter the character is gone
    // before the edit ends. After Enter has ended the edit, FeedKey ignores Escape, and onEndEdit
    // fires once.
    for (Key k : {Key::Backspace, Key::Enter, Key::Escape})
      if (Input::GetKeyDown(k)) f->FeedKey(k);
  }
}

// Drawing is left to the same UiSystem that OnFrameBegin feeds, so it shows the results of this
// frame's input.
void UiModule::Draw(Canvas& frame) {
  UiSystem::Get().Draw(frame);
}

}  // namespace engine
