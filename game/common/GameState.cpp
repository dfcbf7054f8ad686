/*
 * Asks the live engine's context on every call, caching nothing here.
 */
#include "game/common/GameState.h"

#include "engine/core/Engine.h"

namespace game {

GameState& State() {
  return engine::Engine::Get().Context<GameState>();
}

}  // namespace game
