#pragma once
// The game's entry, shared by the binary and the scenario tests.
#include <string>
#include <vector>

#include "engine/app/App.h"

namespace game {

// Flags the game adds to the engine's (see --help).
const std::vector<std::string>& GameFlags();
std::string GameFlagsHelp();

// Applies the game's flags (e.g. --level N) and registers scenes; called by RunApp's setup hook.
void SetupGame(engine::Engine& engine, const engine::AppOptions& options);

int Main(int argc, const char* const* argv);

}  // namespace game
