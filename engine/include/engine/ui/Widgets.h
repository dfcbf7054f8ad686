#pragma once
// The engine's plain widgets: Button, UIToggle, InputField. Each reacts to pointer events on its
// own object (put a raycast target graphic on it or below it) and only while `interactable` and
// its canvas groups are interactable.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/gfx/InputEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UIGraphic;
class UIText;

// A click runs onClick. The target graphic (default: the UIGraphic on the same object) is tinted
// with pressedColor while pressed and disabledColor while not interactable, multiplied into the
// colour it had when the button started.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  bool interactable = true;
  UiEvent onClick;
  Ref<UIGraphic> targetGraphic;
  bool tint = false;  // off by default: the game's own widgets do their feedback with tweens
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Runs onClick as a click would (ignores interactable).
  void Press() { onClick.Invoke(); }
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnLateUpdate() override;

  static void Reflect(TypeBuilder<Button>& t);

 private:
  bool pressed_ = false;
  bool haveBase_ = false;
  Color base_;
};

// An on/off switch. A click flips isOn and runs onValueChanged with the new value (a bool); the
// `graphic` (e.g. a check mark) is shown exactly while on.
class UIToggle : public Component, public IPointerClickHandler {
 public:
  bool isOn = true;
  bool interactable = true;
  Ref<Object> graphic;
  UiEvent onValueChanged;

  bool IsOn() const { return isOn; }
  // Sets the state and, when it changed, runs onValueChanged.
  void SetIsOn(bool on);
  // Sets the state without running the event.
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData& e) override;
  void OnStart() override;
  static void Reflect(TypeBuilder<UIToggle>& t);

 private:
  void ShowGraphic();
};

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

// A text entry box (the game uses it for numbers). A click focuses it; while focused, typed
// characters (FeedCharacter / FeedKey, from the UiModule) edit the text; Enter, or a press anywhere
// else, ends the edit and runs onEndEdit with the text. Characters the content type does not allow
// are dropped ("-" only first for numbers, one "." for decimals); characterLimit 0 = no limit.
// The text is shown by `textComponent`; `placeholder` is shown while the text is empty.
class InputField : public Component, public IPointerClickHandler {
 public:
  std::string text;
  ContentType contentType = ContentType::IntegerNumber;
  int characterLimit = 0;
  bool interactable = true;
  Ref<UIText> textComponent;
  Ref<Object> placeholder;
  UiEvent onValueChanged;  // text after each change
  UiEvent onEndEdit;       // text when the edit ends

  const std::string& GetText() const { return text; }
  // Replaces the text (filtered by the content type) and runs onValueChanged if it changed.
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);

  bool IsFocused() const { return focused_; }
  void Focus();
  void EndEdit();  // runs onEndEdit when focused
  void FeedCharacter(char c);
  void FeedKey(Key key);  // Backspace deletes, Enter ends the edit, Escape ends it too

  // The focused field, if any.
  static InputField* Focused();

  void OnPointerClick(const PointerEventData& e) override;
  void OnLateUpdate() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<InputField>& t);

 private:
  std::string Filter(const std::string& t) const;
  bool focused_ = false;
};

}  // namespace engine
