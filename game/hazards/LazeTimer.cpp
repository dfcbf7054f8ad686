/*
 * Works out the beam state from elapsed time alone and passes only changes of it on to the Laze,
 * so uneven frames do not make the rhythm drift.
 */
#include "game/hazards/LazeTimer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace game {

bool LazeTimer::OnAt(float t) const {
  if (t < delay) return startOn;
  const float period = onTime + offTime;
  // With both times zero there is no cycle, and fmod by zero would give NaN.
  if (!(period > 0.0f)) return onTime > 0.0f;
  // With delay 2, onTime 1 and offTime 3, t = 7 gives fmod(5, 4) = 1, which is not below 1, so
  // off.
  return std::fmod(t - delay, period) < onTime;
}

void LazeTimer::Apply(bool on) {
  const int s = on ? 1 : 0;
  // The state starts at -1, so the first call gets through even for off.
  if (s == state_) return;
  state_ = s;
  Laze* l = laze ? laze.Get() : GetComponent<Laze>();
  if (!l) return;
  if (on)
    l->LaunchLaze();
  else
    l->OffLaze();
}

void LazeTimer::OnStart() {
  startTime_ = engine::Time::time();
  Apply(OnAt(0.0f));
}

void LazeTimer::OnUpdate() {
  Apply(OnAt(engine::Time::time() - startTime_));
}

void LazeTimer::Reflect(engine::TypeBuilder<LazeTimer>& t) {
  t.Field("laze", &LazeTimer::laze)
      .Field("delay", &LazeTimer::delay)
      .Field("onTime", &LazeTimer::onTime)
      .Field("offTime", &LazeTimer::offTime)
      .Field("startOn", &LazeTimer::startOn);
}

SKYHOOK_REGISTER_COMPONENT(LazeTimer);

}  // namespace game
