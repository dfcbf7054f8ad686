#pragma once
namespace game {
// The one reset of the game's state: every class-wide field to its default, a fresh game state
// for the live engine, no pinned date, a fresh local ad network. A new engine already runs the
// first of these and starts its own game state; tests start and end each case with the whole.
void ResetStatics();
}  // namespace game
