#pragma once
// Switches the lasers of a Laze on and off in a fixed rhythm counted from the level's start: after
// `delay` seconds they are on for `onTime` seconds, then off for `offTime`, and so on (before the
// delay they are as `startOn` says). The switch is checked every frame, so a beam changes on the
// first frame past its moment.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/hazards/Laze.h"

namespace game {

class LazeTimer : public engine::Component {
 public:
  engine::Ref<Laze> laze;  // empty: the Laze on this object
  float delay = 0.0f;
  float onTime = 1.0f;
  float offTime = 1.0f;
  bool startOn = false;

  // On or off at `t` seconds after the level's start.
  bool OnAt(float t) const;

  void OnStart() override;
  void OnUpdate() override;

  static void Reflect(engine::TypeBuilder<LazeTimer>& t);

 private:
  void Apply(bool on);
  float startTime_ = 0.0f;
  int state_ = -1;  // -1 unknown, 0 off, 1 on
};

}  // namespace game
