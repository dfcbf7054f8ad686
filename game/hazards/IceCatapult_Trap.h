#pragma once
// An ice catapult that makes its deadly ice area (`colFail`, carrying a Fail) live for 1 s out of
// every 3 s, starting at the level's start: Ice runs at once and every 3 s (on: area active,
// "Ice_Start" then "Ice_Idle" on the figure) and schedules Ice3 1 s later (off: area inactive,
// "Ice_End" then "Ice_Hide"), which schedules Ice2 0.3 s later (the figure's tracks cleared).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/characters/SpineAnimManager.h"

namespace game {

class IceCatapult_Trap : public engine::Component {
 public:
  static constexpr float kPeriod = 3.0f;
  static constexpr float kOnTime = 1.0f;
  static constexpr float kClearDelay = 0.3f;

  engine::Ref<SpineAnimManager> spineStickman;
  engine::Ref<engine::Object> colFail;
  bool isFire = false;

  void OnStart() override;
  void Ice();
  void Ice3();
  void Ice2();

  static void Reflect(engine::TypeBuilder<IceCatapult_Trap>& t);

 private:
  void Play(const char* name, const char* then);
};

}  // namespace game
