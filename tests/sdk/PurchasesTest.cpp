// The local test store: its confirm panel takes the input while it is up, a tap on BUY or CANCEL
// (or the back key) answers at the next frame, and a second purchase waits for no panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Display.h"
#include "engine/render/Input.h"
#include "engine/ui/RectTransform.h"
#include "sdk/Purchases.h"

namespace {

namespace purchases = sdk::purchases;
using purchases::Result;

// Drives the purchase module in a headless engine, one hand-run frame at a time. Buy opens a
// purchase whose callback appends a line to answers, PressOn or a fed key supplies the input, and
// Frames lets the engine handle it. The tests then compare the whole list, so the order of the
// answers counts too.
class PurchasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    purchases::Reset();
    eng = std::make_unique<engine::Engine>();
    engine::AppOptions options;
    options.headless = true;
    engine::AddEngineModules(*eng, nullptr, options);
    eng->AddModule(std::make_unique<purchases::PurchaseModule>());
    eng->RegisterScene("Empty", [](engine::Scene&) {});
    eng->LoadScene("Empty");
  }
  // The engine goes first, while the purchase state still exists; Reset then leaves nothing for
  // the next test.
  void TearDown() override {
    eng.reset();
    purchases::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->RunFrame(1.0f / 60.0f);
  }
  // The callback holds this, so it must not run after the fixture is gone. A result that is
  // neither Purchased nor Cancelled is recorded as busy.
  void Buy(const std::string& id) {
    purchases::Purchase({id, id}, [this, id](Result r) {
      answers.push_back(id + (r == Result::Purchased   ? " bought"
                              : r == Result::Cancelled ? " cancelled"
                                                       : " busy"));
    });
  }
  // A finger press on the middle of a panel button.
  static void PressOn(engine::Object* o) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(o);
    auto* rt = o->GetComponent<engine::RectTransform>();
    engine::Vec2 c[4];
    ASSERT_TRUE(rt && rt->GetPixelCorners(c));
    engine::InputEvent down;
    down.type = engine::InputEventType::PointerDown;
    // Corners 0 and 2 are opposite, so their mean is the centre. The y axis is flipped: with
    // height 960 and corner heights 100 and 200, y is 810.
    down.position = {(c[0].x + c[2].x) / 2, engine::Screen::height() - (c[0].y + c[2].y) / 2};
    engine::Input::Feed(down);
  }
  std::unique_ptr<engine::Engine> eng;
  std::vector<std::string> answers;
};

TEST_F(PurchasesTest, TheAnswerComesFromTheTappedButtonOrTheBackKeyAtTheNextFrame) {
  Buy("coins_900");
  EXPECT_TRUE(purchases::PanelShown());
  Frames(1);
  PressOn(purchases::ConfirmButton());
  Frames(1);
  EXPECT_FALSE(engine::Input::GetPointerDown()) << "the game never sees the tap on the panel";
  EXPECT_FALSE(purchases::PanelShown());
  EXPECT_TRUE(answers.empty()) << "not inside the frame of the tap";
  Frames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"coins_900 bought"}));

  Buy("coins_400");
  Frames(1);
  PressOn(purchases::CancelButton());
  // The first frame takes the tap, the second delivers the answer.
  Frames(2);
  Buy("coins_2000");
  Frames(1);
  engine::InputEvent back;
  back.type = engine::InputEventType::KeyDown;
  back.key = engine::Key::Escape;
  engine::Input::Feed(back);
  Frames(2);
  // The list is not cleared between purchases, so the earlier answers stay in it.
  EXPECT_EQ(answers,
            (std::vector<std::string>{"coins_900 bought", "coins_400 cancelled", "coins_2000 cancelled"}));
}

TEST_F(PurchasesTest, ASecondPurchaseWhileThePanelIsUpIsRefusedAndTheFirstGoesOn) {
  Buy("coins_400");
  Buy("coins_900");
  Frames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"coins_900 busy"}));
  EXPECT_EQ(purchases::PanelProductId(), "coins_400");
  // Confirms without a pointer event, so one frame is enough here.
  purchases::PressConfirm();
  Frames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"coins_900 busy", "coins_400 bought"}));
}

}  // namespace
