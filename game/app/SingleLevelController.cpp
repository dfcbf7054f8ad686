/*
 * Registers the base level component, whose hooks are all empty.
 */
#include "game/app/SingleLevelController.h"

namespace game {
SKYHOOK_REGISTER_COMPONENT(SingleLevelController);
}  // namespace game
