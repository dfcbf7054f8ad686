// Button, UIToggle and InputField.
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
Color Multiply(Color a, Color b) {
  // Works channel by channel, alpha included, so white leaves a colour as it is.
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// The field being edited, per engine (Engine::Context).
struct FocusState {
  Ref<InputField> field;
};
// Returns the slot itself, not a copy, so callers can change the focus through it.
Ref<InputField>& FocusedField() {
  return Engine::Get().Context<FocusState>().field;
}
}  // namespace

// ---- Button ----

void Button::OnPointerDown(const PointerEventData&) {
  if (interactable) pressed_ = true;
}
// Clears without asking interactable, so a button disabled while held down doesn't keep its
// pressed look.
void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
}
void Button::OnPointerClick(const PointerEventData&) {
  if (interactable) onClick.Invoke();
}

void Button::OnLateUpdate() {
  if (!tint) return;
  UIGraphic* g = targetGraphic.Get();
  if (!g) g = GetComponent<UIGraphic>();
  if (!g) return;
  // The first tinted update stores the graphic's colour, and later ones start from that copy. A
  // base of 0.8 with a tint of 0.5 thus stays at 0.4 instead of fading every frame, but a colour
  // set from outside later is overwritten.
  if (!haveBase_) base_ = g->color, haveBase_ = true;
  // Disabled wins over pressed.
  g->color = !interactable ? Multiply(base_, disabledColor)
             : pressed_    ? Multiply(base_, pressedColor)
                           : base_;
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("tint", &Button::tint)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
  t.Op("Press", &Button::Press);
}

// ---- UIToggle ----

void UIToggle::ShowGraphic() {
  if (Object* g = graphic.Get()) g->SetActive(isOn);
}

void UIToggle::SetIsOn(bool on) {
  // Setting the same value again sends no event, which also ends the loop when a listener sets the
  // toggle back to what it already is.
  if (on == isOn) return;
  isOn = on;
  ShowGraphic();
  // Comes last, so listeners find isOn and the graphic already updated.
  onValueChanged.Invoke(OpArg(std::in_place_type<bool>, on));
}

void UIToggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void UIToggle::OnPointerClick(const PointerEventData&) {
  if (interactable) SetIsOn(!isOn);
}

// Brings the graphic in line with the loaded isOn without sending an event.
void UIToggle::OnStart() {
  ShowGraphic();
}

void UIToggle::Reflect(TypeBuilder<UIToggle>& t) {
  t.Field("isOn", &UIToggle::isOn)
      .Field("interactable", &UIToggle::interactable)
      .Field("graphic", &UIToggle::graphic)
      .Field("onValueChanged", &UIToggle::onValueChanged);
  t.Op("SetIsOn", &UIToggle::SetIsOn).Op("SetIsOnWithoutNotify", &UIToggle::SetIsOnWithoutNotify);
}

// ---- InputField ----

InputField* InputField::Focused() {
  InputField* f = FocusedField().Get();
  return f && f->focused_ && f->IsActiveAndEnabled() ? f : nullptr;
}

std::string InputField::Filter(const std::string& t) const {
  std::string out;
  bool dot = false;
  for (char c : t) {
    // The limit counts bytes kept, not bytes read: with a limit of 3, "12a34" in an integer field
    // gives "123". Zero or less means no limit.
    if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
    // Bytes above 127 may be negative as char, which would fail the test against 32 and isn't
    // allowed for isdigit.
    unsigned char u = static_cast<unsigned char>(c);
    switch (contentType) {
      case ContentType::Standard:
        if (u >= 32 || c == '\n') out += c;
        break;
      case ContentType::DecimalNumber:
        if (c == '.' && !dot) {
          dot = true;
          out += c;
          break;
        }
        // A second dot lands here and is dropped, since it is neither a digit nor a leading minus:
        // "-1.2.3" becomes "-1.23".
        [[fallthrough]];
      case ContentType::IntegerNumber:
        if (std::isdigit(u) || (c == '-' && out.empty())) out += c;
        break;
    }
  }
  return out;
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text = Filter(t);
  if (UIText* label = textComponent.Get()) label->text = text;
  if (Object* p = placeholder.Get()) p->SetActive(text.empty());
}

void InputField::SetText(const std::string& t) {
  std::string before = text;
  SetTextWithoutNotify(t);
  // Compares the filtered text, so a rejected character or one past the limit sends no event.
  if (text != before) onValueChanged.Invoke(OpArg(std::in_place_type<std::string>, text));
}

void InputField::Focus() {
  if (!interactable || focused_) return;
  // The other field ends its edit first, so its onEndEdit listeners run before this field takes
  // the focus.
  if (InputField* other = Focused(); other && other != this) other->EndEdit();
  focused_ = true;
  FocusedField().Reset(this);
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls EndEdit again returns at once instead of
  // firing a second time.
  focused_ = false;
  if (FocusedField().Get() == this) FocusedField().Reset();
  onEndEdit.Invoke(OpArg(std::in_place_type<std::string>, text));
}

void InputField::FeedCharacter(char c) {
  // The whole text is filtered again, because whether a dot or minus is allowed depends on what
  // comes before it.
  if (focused_) SetText(text + c);
}

void InputField::FeedKey(Key key) {
  if (!focused_) return;
  if (key == Key::Backspace && !text.empty()) SetText(text.substr(0, text.size() - 1));
  // Escape ends the edit just as Enter does and keeps the typed text.
  if (key == Key::Enter || key == Key::Escape) EndEdit();
}

void InputField::OnPointerClick(const PointerEventData&) {
  Focus();
}

void InputField::OnLateUpdate() {
  // Keep the label in step with text changed directly in the field.
  if (UIText* label = textComponent.Get(); label && label->text != text) label->text = text;
  if (Object* p = placeholder.Get(); p && p->ActiveSelf() != text.empty()) p->SetActive(text.empty());
}

// A field disabled during editing gives up the focus and still sends onEndEdit.
void InputField::OnDisable() {
  EndEdit();
}

void InputField::Reflect(TypeBuilder<InputField>& t) {
  t.Field("text", &InputField::text)
      .Field("contentType", &InputField::contentType)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("interactable", &InputField::interactable)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit);
  t.Op("SetText", &InputField::SetText).Op("Focus", &InputField::Focus).Op("EndEdit", &InputField::EndEdit);
}

}  // namespace engine
