// Buttons, toggles and input fields: bindings from scene data, values, focus.
#include "UiFixture.h"

#include <nlohmann/json.hpp>
#include "engine/core/Assets.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Stands in for a game controller whose operations the buttons call.
struct Controller : Component {
  // Each operation adds one entry with the argument it got, so a single comparison shows which
  // calls ran, in what order and with what value.
  std::vector<std::string> calls;
  void Play() { calls.push_back("Play"); }
  void Choose(int n) { calls.push_back("Choose " + std::to_string(n)); }
  void Sound(bool on) { calls.push_back(on ? "Sound on" : "Sound off"); }
  void Level(std::string t) { calls.push_back("Level " + t); }
  static void Reflect(TypeBuilder<Controller>& t) {
    // These strings are what "operation" in kScreen is matched against. "Fly" is left out on
    // purpose of the list, which makes that binding a bad one.
    t.Op("Play", &Controller::Play).Op("Choose", &Controller::Choose).Op("Sound", &Controller::Sound);
    t.Op("Level", &Controller::Level);
  }
};

// Both anchors sit in the bottom-left corner and the canvas has no reference size, so the
// positions here are the screen pixels the tests tap. Changing a position means changing the taps
// too.
const char* kScreen = R"({
  "name": "Canvas",
  "components": [ {"type": "UICanvas"} ],
  "children": [
    {"name": "Game", "components": [ {"type": "Controller"} ]},
    {"name": "Play", "position": [200, 200],
     "components": [ {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100]},
                     {"type": "UIImage", "color": "#FF0000"},
                     {"type": "Button", "onClick": [
                        {"target": {"ref": "Game"}, "component": "Controller", "operation": "Play"},
                        {"target": {"ref": "Game"}, "operation": "Choose", "argument": 3},
                        {"target": {"ref": "Game"}, "component": "Nope", "operation": "Play"},
                        {"target": {"ref": "Game"}, "component": "Controller", "operation": "Fly"} ]} ]},
    {"name": "Sound", "position": [600, 200],
     "components": [ {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 100]},
                     {"type": "UIImage"},
                     {"type": "UIToggle", "isOn": true, "graphic": {"ref": "Sound/Check"}, "onValueChanged": [
                        {"target": {"ref": "Game"}, "component": "Controller", "operation": "Sound"} ]} ],
     "children": [ {"name": "Check", "components": [ {"type": "UIImage"} ]} ]},
    {"name": "Field", "position": [200, 600],
     "components": [ {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [300, 100]},
                     {"type": "UIImage"},
                     {"type": "InputField", "textComponent": {"ref": "Field/Text", "component": "UIText"},
                      "onEndEdit": [ {"target": {"ref": "Game"}, "component": "Controller", "operation": "Level"} ]} ],
     "children": [ {"name": "Text", "components": [ {"type": "UIText"} ]} ]}
  ]
})";

class WidgetTest : public UiTest {
 protected:
  // The order matters: the base creates the engine, Controller must be registered before the tree
  // that names it is built, and references are resolved only once the whole tree exists, since
  // they point at other objects by path. Activation comes last, when the bindings have their
  // targets.
  void SetUp() override {
    UiTest::SetUp();
    RegisterType<Controller>("Controller");
    LoadContext ctx("screen.json");
    root = Assets::BuildTree(Json::parse(kScreen), ctx, nullptr, eng->ActiveScene());
    ctx.ResolveAll([this](std::string_view path) { return root->Find(path); });
    eng->ActivateTree(root);
    // The scene holds a binding to component "Nope" and one to operation "Fly", yet loading
    // reports no error: such names are checked when the button fires.
    ASSERT_EQ(ctx.Errors(), 0);
    game = root->Find("Game")->GetComponent<Controller>();
  }
  Object* root = nullptr;
  Controller* game = nullptr;
};

}  // namespace

TEST_F(WidgetTest, ButtonRunsItsBoundCallsAndSkipsBadOnes) {
  LogCapture log;
  Tap({200, 200});
  // The second binding names no component and still reaches Choose on the Game object, with 3 from
  // the scene as its argument.
  EXPECT_EQ(game->calls, (std::vector<std::string>{"Play", "Choose 3"}));
  // One error for each bad binding; neither stops the good ones.
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("Nope"));
  EXPECT_TRUE(log.Contains("Fly"));
  // A non-interactable button ignores taps; the button's own code listeners run after the bindings.
  auto* button = root->Find("Play")->GetComponent<Button>();
  int clicks = 0;
  // The listener captures the local counter by reference, so no click may arrive after this test
  // body returns.
  button->onClick.AddListener([&] { ++clicks; });
  button->interactable = false;
  Tap({200, 200});
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  Tap({200, 200});
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndPassesItsValue) {
  auto* toggle = root->Find("Sound")->GetComponent<UIToggle>();
  Object* check = root->Find("Sound/Check");
  // The scene loads the toggle as on, so the first tap turns it off and hides the object used as
  // its graphic.
  Tap({600, 200});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(check->ActiveSelf());
  toggle->SetIsOnWithoutNotify(true);  // shows the state, no event
  EXPECT_TRUE(check->ActiveSelf());
  Tap({600, 200});  // on again from code, so this tap turns it off once more
  // Two entries for three changes: the silent set would otherwise have put "Sound on" between
  // them.
  EXPECT_EQ(game->calls, (std::vector<std::string>{"Sound off", "Sound off"}));
}

TEST_F(WidgetTest, NumberFieldFiltersTypingAndEndsOnEnterOrPressElsewhere) {
  auto* field = root->Find("Field")->GetComponent<InputField>();
  // A limit of 0 means no limit; the row with 3 cuts "98765" to "987".
  struct Case {
    ContentType type;
    int limit;
    const char* typed;
    const char* text;
  };
  // A minus counts only as the first character, so "-5-" gives "-5" and "4-2" gives "42". A second
  // decimal point is dropped while the digits after it stay: "1.2.3" gives "1.23".
  for (Case c :
       {Case{ContentType::IntegerNumber, 0, "12a3", "123"}, Case{ContentType::IntegerNumber, 0, "-5-", "-5"},
        Case{ContentType::IntegerNumber, 0, "4-2", "42"},
        Case{ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
        Case{ContentType::IntegerNumber, 3, "98765", "987"},
        Case{ContentType::Standard, 0, "Lv 7", "Lv 7"}}) {
    SCOPED_TRACE(c.typed);
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->SetText("");
    // Characters are ignored without focus, so each case has to focus the field before typing.
    field->Focus();
    for (const char* p = c.typed; *p; ++p) field->FeedCharacter(*p);
    EXPECT_EQ(field->GetText(), c.text);
    field->EndEdit();
  }
  // The cases above ended edits on this same field; their calls must not mix with those checked
  // below.
  game->calls.clear();
  field->contentType = ContentType::IntegerNumber;
  field->characterLimit = 0;
  field->SetText("");
  field->FeedCharacter('5');  // not focused: ignored
  Tap({200, 600});
  EXPECT_TRUE(field->IsFocused());
  field->FeedCharacter('3');
  field->FeedCharacter('1');
  // Typing gives "31", Backspace leaves "3", and Enter ends the edit and sends "Level 3".
  field->FeedKey(Key::Backspace);
  field->FeedKey(Key::Enter);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(root->Find("Field/Text")->GetComponent<UIText>()->text, "3");
  // Focusing again keeps the text, so the 8 is added to "3" and the next call carries "38".
  Tap({200, 600});
  field->FeedCharacter('8');
  Tap({900, 1500});  // a press anywhere else ends the edit
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(game->calls, (std::vector<std::string>{"Level 3", "Level 38"}));
}
