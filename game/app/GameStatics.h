#pragma once
namespace game {
// Restores every class-wide field of the game to its default (tests start each case with it).
void ResetStatics();
}  // namespace game
