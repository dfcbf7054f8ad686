#include "game/GameMain.h"

#include <charconv>
#include <iostream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "game/app/StageController.h"
#include "sdk/Services.h"

namespace game {

const std::vector<std::string>& GameFlags() {
  static const std::vector<std::string> flags = {"--level="};
  return flags;
}

std::string GameFlagsHelp() {
  return "  --level N              start level N directly, as the level selector would\n";
}

void SetupGame(engine::Engine&, const engine::AppOptions& options) {
  // The services' event logs and remote configuration live in the data folder.
  sdk::SetDataDir(options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir);
  for (size_t i = 0; i + 1 < options.extra.size(); ++i) {
    if (options.extra[i] != "--level") continue;
    const std::string& text = options.extra[i + 1];
    int level = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (ec != std::errc() || end != text.data() + text.size() || level < 1) {
      engine::LogError("--level needs a level number of 1 or more, got '" + text + "'; starting normally");
      continue;
    }
    StageController::LaunchLevel = level;
    engine::LogInfo("starting at level " + std::to_string(level));
  }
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
  hooks.teardown = [](engine::Engine&) { sdk::WaitForTasks(); };
  return engine::RunApp(options, hooks);
}

}  // namespace game
