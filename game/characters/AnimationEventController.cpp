/*
 * Registers the component that relays animator events to a callback.
 */
#include "game/characters/AnimationEventController.h"

namespace game {
SKYHOOK_REGISTER_COMPONENT(AnimationEventController);
}  // namespace game
