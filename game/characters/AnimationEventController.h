#pragma once
// Relays animation events with an int to a callback (a Character's OnAnimCallback). Put it on the
// animated model's object: the animator calls OnEventState on the components of its own object.
#include <functional>

#include "engine/core/Reflect.h"

namespace game {

class AnimationEventController : public engine::Component {
 public:
  std::function<void(int)> EventCallback;

  // Nothing happens without a callback.
  void OnEventState(int state) {
    if (EventCallback) EventCallback(state);
  }

  static void Reflect(engine::TypeBuilder<AnimationEventController>& t) {
    t.Op("OnEventState", &AnimationEventController::OnEventState);
  }
};

}  // namespace game
