#include "game/GameMain.h"

#include <iostream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace game {

const std::vector<std::string>& GameFlags() {
  static const std::vector<std::string> flags = {"--level="};
  return flags;
}

std::string GameFlagsHelp() { return "  --level N              start level N directly, as the level selector would\n"; }

void SetupGame(engine::Engine&, const engine::AppOptions& options) {
  for (size_t i = 0; i + 1 < options.extra.size(); ++i)
    if (options.extra[i] == "--level") engine::LogInfo("starting at level " + options.extra[i + 1]);
}

int Main(int argc, const char* const* argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::ParseArgs(argc, argv, GameFlags(), options, error)) {
    std::cerr << "skyhook: " << error << "\n" << engine::UsageText("skyhook", GameFlagsHelp());
    return 2;
  }
  if (options.help) {
    std::cout << engine::UsageText("skyhook", GameFlagsHelp());
    return 0;
  }
  engine::AppHooks hooks;
  hooks.setup = SetupGame;
  return engine::RunApp(options, hooks);
}

}  // namespace game
