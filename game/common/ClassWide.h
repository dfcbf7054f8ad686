#pragma once
// Class-wide fields: the game's state that outlives scene loads (the current level, the switches,
// the single-instance references). Every one is declared with GAME_CLASS_WIDE, which keeps the
// field's default next to it; ResetClassWide() puts every such field back to its default, and
// each new engine runs it before its first scene, so a fresh engine starts a fresh game.
//
//   class StageController : public engine::Component {
//    public:
//     GAME_CLASS_WIDE(engine::Ref<StageController>, Instance);
//     GAME_CLASS_WIDE(int, LaunchLevel, 0);
//   };
//
// The game's own run state that no other part reads by name lives in GameState instead (the
// engine's per-engine context). A scan (tools/checks/game_state_scan.py) refuses a mutable static
// in game/ that is declared any other way. Main thread only.
#include <string_view>
#include <vector>

namespace game {

// One registered field: where it lives and how to put it back.
class ClassWideField {
 public:
  ClassWideField(const ClassWideField&) = delete;
  ClassWideField& operator=(const ClassWideField&) = delete;
  // The field's name as declared (without its class).
  std::string_view Name() const { return name_; }
  virtual void Reset() const = 0;

 protected:
  explicit ClassWideField(std::string_view name);
  ~ClassWideField() = default;

 private:
  std::string_view name_;
};

// The default of one field, taken when the program starts (before main), registered for the reset.
template <class T>
class ClassWideDefault final : public ClassWideField {
 public:
  ClassWideDefault(T& field, std::string_view name) : ClassWideField(name), field_(field), default_(field) {}
  void Reset() const override { field_ = default_; }

 private:
  T& field_;
  const T default_;
};

// Every registered field, in registration order.
const std::vector<const ClassWideField*>& ClassWideFields();
// Restores every registered field's default.
void ResetClassWide();

}  // namespace game

// Declares a class-wide field `Name` of `Type`, initialised from the remaining arguments (braces:
// GAME_CLASS_WIDE(engine::Vec2, ScreenResolution, 1080, 1920)), and registers that value as the
// default the reset restores. Inside a class template the registration is made when the template
// odr-uses `Name##Default_` (see Singleton).
#define GAME_CLASS_WIDE(Type, Name, ...)                              \
  static inline Type Name{__VA_ARGS__};                               \
  static inline const ::game::ClassWideDefault<Type> Name##Default_ = \
      ::game::ClassWideDefault<Type>(Name, #Name)
