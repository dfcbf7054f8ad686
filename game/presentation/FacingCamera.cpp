/*
 * Registers the component, which has no fields or behaviour of its own.
 */
#include "game/presentation/FacingCamera.h"

namespace game {
SKYHOOK_REGISTER_COMPONENT(FacingCamera);
}  // namespace game
