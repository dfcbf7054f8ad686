// The engine owns the state of its subsystems: a new engine starts from a fresh world, whatever
// the one before it left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/gfx/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UiModule.h"

using namespace engine;

namespace {

// The temporary stream closes at the end of the statement, so the file is complete before anything
// loads it. An existing file is overwritten. The name goes into the JSON unescaped, so it must not
// hold quotes or backslashes.
void WriteTemplate(const std::filesystem::path& file, const std::string& name) {
  std::ofstream(file) << R"({"name": ")" << name << R"("})";
}

TEST(FreshEngine, StartsWithoutTheStateOfTheOneBefore) {
  // The asset root is shared by the whole process, so the old one is kept and put back at the end
  // for the tests that follow.
  const std::filesystem::path oldRoot = Assets::Root();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "skyhook-fresh-engine";
  std::filesystem::create_directories(root);
  WriteTemplate(root / "Thing.json", "First");
  Assets::SetRoot(root);
  RegisterUiTypes();
  {
    Engine first;
    first.AddModule(std::make_unique<InputModule>(nullptr));
    // Lasts ten seconds, so it is still running after the single frame below and gives the new
    // engine something to have dropped.
    Tweens::Value(nullptr, 0, 1, 10, [](float) {});
    InputEvent down;
    // No release follows, so the pointer is still down when the first engine ends.
    down.type = InputEventType::PointerDown;
    down.position = {10, 10};
    Input::Feed(down);
    Object::Create("Camera")->AddComponent<Camera>();
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<UICanvas>();
    Object* button = Object::Create("Button", canvas);
    button->AddComponent<RectTransform>();
    button->AddComponent<UIImage>();
    UiSystem::Get().UpdateLayout();
    // This and the asserts below prove that there is state to lose. Without them the checks on the
    // second engine could pass because nothing was ever set up.
    ASSERT_FALSE(UiSystem::Get().Nodes().empty());
    first.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(Input::GetPointer());
    auto thing = Assets::LoadTemplate("Thing");
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->data.value("name", ""), "First");
  }
  WriteTemplate(root / "Thing.json", "Second");  // the first engine's copy must not be reused

  // Gets no module and runs no frame, so the end of the first engine and the construction of this
  // one must do all the clearing.
  Engine second;
  EXPECT_EQ(Tweens::Count(), 0);
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_TRUE(Camera::AllCameras().empty());
  EXPECT_TRUE(Renderer::All().empty());
  EXPECT_TRUE(UiSystem::Get().Nodes().empty());
  // Uses the point of the earlier press, which must not find the old button.
  EXPECT_EQ(UiSystem::Get().Raycast({10, 10}), nullptr);
  auto thing = Assets::LoadTemplate("Thing");
  ASSERT_TRUE(thing);
  EXPECT_EQ(thing->data.value("name", ""), "Second");

  Assets::SetRoot(oldRoot);
  std::filesystem::remove_all(root);
}

}  // namespace
