// Whatever game code throws from any call the engine makes into it is caught, logged once with the
// object, component and hook, and the frame goes on.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// Selects the one call that throws. Most values match an override in Bomb. The listener and the
// tween are fired by lambdas in the test, and the two operation values both go through Explode.
enum class Hook {
  FixedUpdate,
  Update,
  LateUpdate,
  TriggerEnter,
  CollisionEnter,
  PointerDownCollider,
  UiClick,
  UiListener,
  OperationByName,
  DelayedOperation,
  TweenComplete,
  RoutineStep,
};
// A thrown int is not caught by a handler for std::exception, so the second kind shows that the
// engine's guards catch everything.
enum class Throws { StdException, NonStdType };

// Throws once, from the hook it was told to.
class Bomb : public Component, public ContactHandler, public PointerHandler, public IPointerClickHandler {
 public:
  Hook hook = Hook::Update;
  Throws kind = Throws::StdException;
  // Counts the throws and also limits them to one. Without the limit OnUpdate would throw in each
  // of the four frames, and the single error line could not be told from a repeated one.
  int throws = 0;

  // Fires whatever hook is set, so the same operation serves the direct call by name and the
  // delayed one.
  void Explode() { Fire(hook); }
  void Fire(Hook h) {
    if (h != hook || throws > 0) return;
    // Has to come before the throw, since nothing after it runs.
    ++throws;
    if (kind == Throws::StdException) throw std::runtime_error("kaboom");
    throw 42;
  }
  void OnFixedUpdate() override { Fire(Hook::FixedUpdate); }
  void OnUpdate() override { Fire(Hook::Update); }
  void OnLateUpdate() override { Fire(Hook::LateUpdate); }
  void OnTriggerEnter(Collider2D&) override { Fire(Hook::TriggerEnter); }
  void OnCollisionEnter(const Collision2D&) override { Fire(Hook::CollisionEnter); }
  void OnPointerDownCollider() override { Fire(Hook::PointerDownCollider); }
  void OnPointerClick(const PointerEventData&) override { Fire(Hook::UiClick); }
  Routine Ticking() {
    // The wait comes first so that the exception leaves a resumed routine, not code that the test
    // called itself.
    co_await Wait(0);
    Fire(Hook::RoutineStep);
  }
  // Makes Explode reachable by its name, which CallOperation and Invoke depend on.
  static void Reflect(TypeBuilder<Bomb>& t) { t.Op("Explode", &Bomb::Explode); }
};

// Counts frames that reached their late hooks.
class Witness : public Component {
 public:
  int lateUpdates = 0;
  void OnLateUpdate() override { ++lateUpdates; }
};

struct GuardCase {
  const char* name;
  Hook hook;
  const char* hookText;   // what the log line names as the hook
  const char* component;  // and as the component (tween callbacks belong to an object only)
};

// The dot after the component ties it to the hook that follows, as in "Bomb.OnUpdate". For the UI
// listener the log names Button, because that component runs the listener even though the code
// that throws belongs to the bomb.
const GuardCase kCases[] = {
    {"FixedUpdate", Hook::FixedUpdate, "OnFixedUpdate", "Bomb."},
    {"Update", Hook::Update, "OnUpdate", "Bomb."},
    {"LateUpdate", Hook::LateUpdate, "OnLateUpdate", "Bomb."},
    {"TriggerEnter", Hook::TriggerEnter, "OnTriggerEnter", "Bomb."},
    {"CollisionEnter", Hook::CollisionEnter, "OnCollisionEnter", "Bomb."},
    {"PointerDownCollider", Hook::PointerDownCollider, "OnPointerDownCollider", "Bomb."},
    {"UiClick", Hook::UiClick, "OnPointerClick", "Bomb."},
    {"UiListener", Hook::UiListener, "Button.OnPointerClick > UI event listener", "Button."},
    {"OperationByName", Hook::OperationByName, "Explode", "Bomb."},
    {"DelayedOperation", Hook::DelayedOperation, "Explode", "Bomb."},
    {"TweenComplete", Hook::TweenComplete, "tween", nullptr},
    {"RoutineStep", Hook::RoutineStep, "routine", "Bomb."},
};

struct Param {
  GuardCase c;
  Throws kind;
};

void PrintTo(const Param& p, std::ostream* os) {
  *os << p.c.name << (p.kind == Throws::StdException ? " / std::exception" : " / int");
}

class GuardedCall : public ::testing::TestWithParam<Param> {};

TEST_P(GuardedCall, IsLoggedOnceAndTheFrameGoesOn) {
  const GuardCase& gc = GetParam().c;
  // Has to come before any operation is called by name.
  RegisterType<Bomb>("Bomb");
  RegisterUiTypes();
  LogCapture log;
  Engine eng;
  eng.AddModule(std::make_unique<PhysicsModule>());
  // The UI system is shared by the whole process, so it is emptied here and again at the end to
  // keep nodes from passing between cases.
  UiSystem::Get().Reset();
  UiSystem::Get().SetScreenSize(100, 100);
  // Without gravity the crate stays at the origin, where the pointer of the collider case presses.
  Physics2D::SetGravity({0, 0});

  // The witness is on an object of its own. Its late update in the frame of the throw shows that
  // the other objects still got their turn.
  Object* witnessObject = Object::Create("Bystander");
  auto* witness = witnessObject->AddComponent<Witness>();

  // The bomb sits on a dynamic body inside a static box, under a full-screen UI button.
  Object* canvas = Object::Create("Canvas");
  canvas->AddComponent<UICanvas>();
  Object* bombObject = Object::Create("Crate", canvas);
  auto* rt = bombObject->AddComponent<RectTransform>();
  // Anchors from 0 to 1 with no extra size stretch the button over the whole canvas, so the click
  // at (50, 50) on the 100 by 100 screen lands on it.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  bombObject->AddComponent<UIImage>();
  auto* button = bombObject->AddComponent<Button>();
  bombObject->AddComponent<Rigidbody2D>();
  bombObject->AddComponent<BoxCollider2D>()->size = {1, 1};
  auto* bomb = bombObject->AddComponent<Bomb>();
  bomb->hook = gc.hook;
  bomb->kind = GetParam().kind;
  Object* wall = Object::Create("Wall");
  auto* wallBox = wall->AddComponent<BoxCollider2D>();
  wallBox->size = {3, 3};
  wallBox->isTrigger = gc.hook == Hook::TriggerEnter;
  // The 1 by 1 crate starts inside the 3 by 3 wall, so the first physics step reports the contact.
  // The other cases switch the wall off, which also leaves the crate as the only box under the
  // pointer at the origin.
  if (gc.hook != Hook::TriggerEnter && gc.hook != Hook::CollisionEnter) wall->SetActive(false);

  if (gc.hook == Hook::UiListener) button->onClick.AddListener([bomb] { bomb->Fire(Hook::UiListener); });
  if (gc.hook == Hook::DelayedOperation) bomb->Invoke("Explode", 0.0f);
  // At 0.01 seconds the tween is over within the first frame of 0.02.
  if (gc.hook == Hook::TweenComplete)
    Tweens::Value(bombObject, 0, 1, 0.01f, [](float) {}).SetOnComplete([bomb] {
      bomb->Fire(Hook::TweenComplete);
    });
  if (gc.hook == Hook::RoutineStep) bomb->StartRoutine(bomb->Ticking());
  if (gc.hook == Hook::PointerDownCollider) Physics2D::SetPointer({0, 0}, true);

  const int frames = 4;
  for (int i = 0; i < frames; ++i) {
    if (i == 1 && gc.hook == Hook::OperationByName) {
      // True although the operation threw: the result tells that the name was found and called,
      // not that the call succeeded.
      EXPECT_TRUE(CallOperation(*bomb, "Explode"));
    }
    if (i == 1 && (gc.hook == Hook::UiClick || gc.hook == Hook::UiListener)) {
      PointerSample press;
      press.position = {50, 50};
      press.pressed = press.held = true;
      // A click takes a press and a release at the same point, handed over as two separate
      // samples. They come in the second round, when one full frame has already run.
      UiSystem::Get().ProcessPointer(press);
      PointerSample release;
      release.position = {50, 50};
      release.released = true;
      UiSystem::Get().ProcessPointer(release);
    }
    eng.RunFrame(0.02f);
  }

  // Guards against a case that passes because its hook was never called.
  EXPECT_EQ(bomb->throws, 1) << "the hook was reached";
  EXPECT_EQ(witness->lateUpdates, frames) << "every frame ran to its end";
  EXPECT_EQ(log.Errors(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("Canvas/Crate")) << log.Text();
  EXPECT_TRUE(log.Contains(gc.hookText)) << log.Text();
  // Tween callbacks have no component to name, so this check is skipped for them.
  if (gc.component) {
    EXPECT_TRUE(log.Contains(gc.component)) << log.Text();
  }
  EXPECT_TRUE(log.Contains(GetParam().kind == Throws::StdException ? "kaboom" : "int")) << log.Text();
  UiSystem::Get().Reset();
}

// Pairs each of the 12 hooks with both kinds of exception, which makes 24 cases.
std::vector<Param> AllCases() {
  std::vector<Param> out;
  for (const GuardCase& c : kCases)
    for (Throws k : {Throws::StdException, Throws::NonStdType}) out.push_back({c, k});
  return out;
}

INSTANTIATE_TEST_SUITE_P(HookKinds, GuardedCall, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Param>& p) {
                           return std::string(p.param.c.name) +
                                  (p.param.kind == Throws::StdException ? "_StdException" : "_Int");
                         });

}  // namespace
