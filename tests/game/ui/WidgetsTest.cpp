// The game's widgets: tap and drag rules, press feedback, switches, progress bars, pop-up and the
// rating prompt.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UICanvas.h"
#include "game/common/GlobalController.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIButton.h"
#include "game/ui/UILevelProgress.h"
#include "game/ui/UIProgress.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UIToggleSpriteSwap.h"
#include "sdk/Services.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using engine::Object;
using engine::Vec2;
using game::GlobalController;

// One row of the gesture table. expectPress is the total over all clicks of the row, while
// expectFingerUpBeforeRelease is read once, after the first click's moves and before its
// pointer-up.
struct Gesture {
  const char* name;
  std::vector<Vec2> moves;  // finger positions after the press at (0, 0)
  int clicks;               // clicks that arrive (a second one = pressed again)
  bool oneTime;
  int expectPress;
  int expectFingerUpBeforeRelease;
  bool movesOnFirstClickOnly = false;  // later clicks are plain taps
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as Gesture. Failures then show the row's name instead of the struct's raw bytes.
void PrintTo(const Gesture& g, std::ostream* os) {
  *os << g.name;
}

class InteractionTable : public uitest::UiTest, public ::testing::WithParamInterface<Gesture> {};

// Calls the widget's handlers directly in the order down, drags, up, click. Every event carries
// the press position (0, 0), so the distance slid can be told from the event alone.
TEST_P(InteractionTable, TapsFireAndDragsDoNot) {
  const Gesture& g = GetParam();
  auto* w = Object::Create("Widget")->AddComponent<game::UIBaseInteractive>();
  w->IsOneTimeInteractable = g.oneTime;
  int presses = 0, ups = 0;
  w->onPress.AddListener([&] { ++presses; });
  w->onFingerUp.AddListener([&] { ++ups; });
  for (int c = 0; c < g.clicks; ++c) {
    const std::vector<Vec2> none;
    // The row slid_on_then_tapped drags to (150, 0) on its first click and gets no press, then
    // takes the empty list on its second and gets one. That shows a rejected drag does not spend
    // the single use of a one-time button.
    const std::vector<Vec2>& moves = c > 0 && g.movesOnFirstClickOnly ? none : g.moves;
    w->OnPointerDown(uitest::Pointer({0, 0}, {0, 0}));
    for (Vec2 p : moves) w->OnDrag(uitest::Pointer({0, 0}, p));
    // The counter runs on through later clicks, so its value before release is only comparable
    // with the table on the first one.
    if (c == 0) {
      EXPECT_EQ(ups, g.expectFingerUpBeforeRelease);
    }
    // A plain tap has no moves, and back() on an empty vector is undefined, hence the fallback to
    // a default position.
    w->OnPointerUp(uitest::Pointer({0, 0}, moves.empty() ? Vec2{} : moves.back()));
    // The click is delivered even after a long drag, so it is the widget that has to turn it down.
    w->OnPointerClick(uitest::Pointer({0, 0}, moves.empty() ? Vec2{} : moves.back()));
  }
  EXPECT_EQ(presses, g.expectPress);
}

// The press depends on where the finger ends and the early release feedback on how far it got.
// Sliding to 120 and back to 0 presses, releasing at 120 does not, and going up 450 and back gives
// the feedback during the drag and still presses. Row names become test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Gestures, InteractionTable,
    ::testing::Values(
        Gesture{"tap", {}, 1, false, 1, 0},
        Gesture{"sideways_120_and_back", {{60, 0}, {120, 0}, {60, 0}, {0, 0}}, 1, false, 1, 0},
        Gesture{"drag_120_released_there", {{120, 0}}, 1, false, 0, 0},
        Gesture{"drag_450_gives_release_feedback_early", {{200, 0}, {450, 0}, {460, 0}}, 1, false, 0, 1},
        Gesture{"vertical_450_and_back_still_no_second_feedback", {{0, 450}, {0, 0}}, 1, false, 1, 1},
        Gesture{"one_time_button_pressed_twice", {}, 2, true, 1, 0},
        Gesture{"one_time_button_slid_on_then_tapped_still_acts", {{150, 0}}, 2, true, 1, 0, true},
        Gesture{"plain_button_pressed_twice", {}, 2, false, 2, 0}),
    [](const auto& p) { return std::string(p.param.name); });

class WidgetTest : public uitest::UiTest {};

// Eight frames are about 0.13 s, enough for the whole effect: height 100 to 95, scale 1 to 0.98,
// red 0.8 to 0.4. Alpha stays at 1, so the button darkens without turning see-through.
TEST_F(WidgetTest, ButtonPressSinksDarkensAndShrinksThenComesBackIgnoringTimeScale) {
  Object* o = Object::Create("Button");
  auto* img = o->AddComponent<engine::UIImage>();
  img->color = {0.8f, 0.6f, 0.4f, 1};
  o->transform.SetLocalPosition({0, 100});
  auto* b = o->AddComponent<game::UIButton>();
  Frames(1);
  engine::Time::SetTimeScale(0);  // feedback must not wait for game time
  b->OnPointerDown(uitest::Pointer({}, {}));
  Frames(8);
  EXPECT_NEAR(o->transform.LocalPosition().y, 95, 1e-3);
  EXPECT_NEAR(o->transform.LocalScale().x, 0.98f, 1e-4);
  EXPECT_NEAR(img->color.r, 0.4f, 1e-3);
  EXPECT_NEAR(img->color.a, 1.0f, 1e-6);
  // A quick second press completes the running feedback first, so the rest height stays 100.
  b->OnPointerUp(uitest::Pointer({}, {}));
  // A single frame leaves the return unfinished, so the second press lands in the middle of it.
  Frames(1);
  b->OnPointerDown(uitest::Pointer({}, {}));
  b->OnPointerUp(uitest::Pointer({}, {}));
  Frames(8);
  EXPECT_NEAR(o->transform.LocalPosition().y, 100, 1e-3);
  EXPECT_NEAR(o->transform.LocalScale().x, 1.0f, 1e-4);
  EXPECT_NEAR(img->color.r, 0.8f, 1e-3);
  // The time scale is set through a static call, so it is put back here for whatever runs next.
  // Failed EXPECT checks do not leave the test, so this line is still reached.
  engine::Time::SetTimeScale(1);
}

// SetIsOn swaps the picture silently, while a click reports the new value. The 150-unit drag
// suppresses onPress but not the flip: presses stays 0 and the switch goes from off to on.
TEST_F(WidgetTest, ToggleSetFromCodeFiresNothingAndAClickFlipsEvenAfterADrag) {
  Object* o = Object::Create("Switch");
  o->AddComponent<engine::UIImage>();
  auto* t = o->AddComponent<game::UIToggleSpriteSwap>();
  t->spriteOn = "Pictures/on.png";
  t->spriteOff = "Pictures/off.png";
  std::vector<bool> fired;
  t->OnValueChange.AddListener([&](const engine::OpArg& v) { fired.push_back(std::get<bool>(v)); });
  int presses = 0;
  t->onPress.AddListener([&] { ++presses; });
  Frames(1);
  t->SetIsOn(false);
  EXPECT_EQ(o->GetComponent<engine::UIImage>()->sprite, "Pictures/off.png");
  EXPECT_TRUE(fired.empty());

  t->OnPointerDown(uitest::Pointer({}, {}));
  t->OnDrag(uitest::Pointer({}, {150, 0}));
  t->OnPointerClick(uitest::Pointer({}, {150, 0}));
  EXPECT_EQ(presses, 0);
  // Comparing the whole list checks the number of events as well as the value: exactly one, and it
  // is true.
  EXPECT_EQ(fired, std::vector<bool>{true});
  EXPECT_EQ(o->GetComponent<engine::UIImage>()->sprite, "Pictures/on.png");
}

// With a duration of 0 the bar jumps to its target, the percent text stays empty although a label
// is assigned, and the callback is dropped. The second of waiting is there to catch a late call.
TEST_F(WidgetTest, ProgressWithoutDurationFillsAtOnceAndNeverCallsBack) {
  auto* bar = Object::Create("Bar")->AddComponent<game::UIProgress>();
  Object* label = Object::Create("Percent");
  bar->txtPercent = label;
  int called = 0;
  bar->SetProgress(1, 0, 0, [&] { ++called; });
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  Seconds(1);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(bar->percentText.empty());
}

TEST_F(WidgetTest, ProgressOverSixSecondsCountsUpToAHundredPercentThenCallsBack) {
  Object* o = Object::Create("Bar");
  auto* bar = o->AddComponent<game::UIProgress>();
  Object* fill = Object::Create("Fill", o);
  auto* fillImage = fill->AddComponent<engine::UIImage>();
  Object* label = Object::Create("Percent", o);
  auto* text = label->AddComponent<engine::UIText>();
  bar->fill = fill;
  bar->txtPercent = label;
  // The final checks read the image and the label on screen, not only the bar's own fields, so
  // this component has to be present.
  o->AddComponent<game::UIProgressDisplay>();
  std::vector<Object*> stars{Object::Create("S1", o), Object::Create("S2", o), Object::Create("S3", o)};
  for (Object* s : stars) bar->starsPass.push_back(s);
  int called = 0;
  // Of the three stars the first two light up at once, matching the second argument, and the last
  // argument before the callback is the duration in seconds.
  bar->SetProgress(1, 2, 6, [&] { ++called; });
  EXPECT_TRUE(stars[1]->ActiveSelf());
  EXPECT_FALSE(stars[2]->ActiveSelf());
  std::vector<std::string> seen;
  // Six seconds are 360 frames; the five extra ones absorb rounding in the summed frame times.
  // Only changes of the label are stored, so seen holds one entry per step shown.
  for (int i = 0; i < 6 * 60 + 5; ++i) {
    Frames(1);
    if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
    // About half way through, the callback must still be waiting.
    if (i == 3 * 60) {
      EXPECT_EQ(called, 0);
    }
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "0%");
  EXPECT_EQ(seen.back(), "100%");
  EXPECT_GT(seen.size(), 90u);  // one step per percent, near enough
  EXPECT_FLOAT_EQ(fillImage->fillAmount, 1);
  EXPECT_EQ(called, 1);
}

// Opening takes effect at once for the button and the backdrop, while the content fades in within
// 0.2 s. Closing blocks input at once, but the backdrop goes and the opener comes back only after
// the fade.
TEST_F(WidgetTest, PopUpDisablesItsButtonWhileOpenAndRunsItsCallbackOnce) {
  Object* root = Object::Create("PopUp");
  auto* pop = root->AddComponent<game::PopUp>();
  Object* bg = Object::Create("Bg", root);
  pop->bg = bg->AddComponent<engine::UIImage>();
  pop->content = Object::Create("Content", root)->AddComponent<engine::CanvasGroup>();
  pop->content->alpha = 0;
  Object* opener = Object::Create("Opener");
  opener->AddComponent<engine::UIImage>();
  pop->callButton = opener->AddComponent<game::UIButton>();
  int yes = 0;
  pop->SetCallback([&] { ++yes; });
  pop->Show();
  EXPECT_FALSE(pop->callButton->Enabled());
  EXPECT_FLOAT_EQ(bg->GetComponent<engine::UIImage>()->color.a, 0.8f);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(pop->content->alpha, 1);
  pop->OnCallback();
  // The second call must find nothing left to run, so a double tap on the answer acts once.
  pop->OnCallback();
  EXPECT_EQ(yes, 1);
  pop->Hide();
  EXPECT_FALSE(pop->content->interactable);
  Seconds(0.2f);
  EXPECT_FALSE(bg->ActiveSelf());
  EXPECT_TRUE(pop->callButton->Enabled());
}

// Builds the rating prompt by hand in its hidden state: alpha 0, no input, five unlit stars. The
// two counters record which way the prompt ended.
class RateUsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    // The base set-up creates the engine and loads the scene, so it has to run before any object
    // is made.
    uitest::UiTest::SetUp();
    Object* g = Object::Create("Global");
    g->AddComponent<GlobalController>();
    root = Object::Create("RateUs");
    rate = root->AddComponent<game::UIRateUs>();
    rate->canvas = root->AddComponent<engine::CanvasGroup>();
    rate->canvas->alpha = 0;
    rate->canvas->interactable = rate->canvas->blocksRaycasts = false;
    rate->content = Object::Create("Dialog", root);
    say = Object::Create("Say", rate->content.Get())->AddComponent<engine::UIText>();
    rate->txtSay = say;
    for (int i = 0; i < 5; ++i) {
      Object* star = Object::Create("Star" + std::to_string(i + 1), rate->content.Get());
      // The lit picture must be the star's first child, because LitStars looks at Child(0).
      Object::Create("Lit", star)->SetActive(false);
      rate->stars.push_back(star);
    }
    rate->OnClose = [this] { ++closed; };
    rate->OnRatePositive = [this] { ++positive; };
  }
  int LitStars() const {
    int n = 0;
    for (auto& s : rate->stars) n += s->Child(0)->ActiveSelf() ? 1 : 0;
    return n;
  }
  Object* root = nullptr;
  game::UIRateUs* rate = nullptr;
  engine::UIText* say = nullptr;
  int closed = 0, positive = 0;
};

// A low rating ends through OnClose, with no review launched. Input is cut off as soon as the star
// is chosen, before the fade has run.
TEST_F(RateUsTest, ThreeStarsThankAndCloseWithoutTheReviewFlow) {
  rate->Show();
  Seconds(0.25f);
  EXPECT_TRUE(rate->canvas->interactable);
  rate->OnStarChosen(3);
  EXPECT_EQ(say->text, "Thank you for your rating!");
  EXPECT_EQ(LitStars(), 3);
  EXPECT_FALSE(rate->canvas->interactable);
  Seconds(0.25f);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(positive, 0);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(sdk::platform::ReviewLaunchCount(), 0);
  // The answer is kept both in the class-wide flag, which stops a later Show, and in the
  // preference store.
  EXPECT_TRUE(GlobalController::IsRated);
  EXPECT_EQ(engine::Prefs::GetInt("RateUs"), 1);
}

TEST_F(RateUsTest, FiveStarsAskForTheReviewAndMoveOnAfterTheFade) {
  rate->Show();
  Seconds(0.25f);
  rate->OnStarChosen(5);
  EXPECT_EQ(LitStars(), 5);
  Frames(6);  // 0.1 s: still fading out
  EXPECT_EQ(positive, 0);
  // Nine more frames make 15 since the choice, or 0.25 s, by which time the fade is over.
  Seconds(0.15f);
  EXPECT_EQ(positive, 1);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(sdk::platform::ReviewLaunchCount(), 1);
  EXPECT_EQ(engine::Prefs::GetInt("RateUs"), 1);
}

TEST_F(RateUsTest, ASecondTapDuringTheFadeMovesTheGameOnOnlyOnce) {
  rate->Show();
  Seconds(0.25f);
  rate->OnStarChosen(5);
  rate->OnStarChosen(4);
  Seconds(0.5f);
  // The sum is checked because the two taps could end in different callbacks; one answer may
  // trigger only one of them.
  EXPECT_EQ(positive + closed, 1);
}

// The canvas keeps the hidden state the fixture gave it, even after half a second in which a fade
// could have started.
TEST_F(RateUsTest, AnsweredPromptNeverShowsAgain) {
  GlobalController::IsRated = true;
  rate->Show();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(rate->canvas->alpha, 0);
  EXPECT_FALSE(rate->canvas->interactable);
}

}  // namespace
