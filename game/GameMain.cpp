/*
 * Runs the game on the engine. Main parses the command line and gives RunApp two hooks: SetupGame,
 * which prepares the ad and purchase services, and a teardown that waits for service tasks.
 * SetupGame finds the game's own flags in options.extra, where a name is followed by its value,
 * and leaves a requested level in the game state. In the browser build the page can also call in
 * to report that progress could not be stored.
 */
#include "game/GameMain.h"

#include <charconv>
#include <iostream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "game/common/GameState.h"
#include "sdk/Ads.h"
#include "sdk/Purchases.h"
#include "sdk/Services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "game/common/GlobalController.h"

// The page calls this when the browser refused to store the progress (tools/web/storage.js).
extern "C" EMSCRIPTEN_KEEPALIVE void skyhook_storage_failed() {
  game::GlobalController::Notify(game::Notice::CannotSaveHere);
}
#endif

namespace game {

const std::vector<std::string>& GameFlags() {
  static const std::vector<std::string> flags = {"--level=", "--ads="};
  return flags;
}

std::string GameFlagsHelp() {
  return "  --level N              start level N directly, as the level selector would\n"
         "  --ads SETTINGS         the local ad network's behaviour, e.g. no_fill or\n"
         "                         rewarded.display_fails,fill_rate=0.5,load_latency=2 (over "
         "DATA/ads.json)\n";
}

void SetupGame(engine::Engine& engine, const engine::AppOptions& options) {
  // The services' event logs, remote configuration and ad settings live in the data folder.
  const auto dataDir = options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
  sdk::SetDataDir(dataDir);
  std::string adSettings;
  // Repeated --ads flags are joined with commas: no_fill and then fill_rate=0.5 become
  // "no_fill,fill_rate=0.5". The bound i + 1 leaves out a name with no value after it.
  for (size_t i = 0; i + 1 < options.extra.size(); ++i)
    if (options.extra[i] == "--ads") adSettings += (adSettings.empty() ? "" : ",") + options.extra[i + 1];
  // The reset comes before Configure, so the settings are applied to a fresh ad network.
  sdk::ads::Reset();
  sdk::ads::Configure(dataDir, adSettings);
  engine.AddModule(std::make_unique<sdk::ads::AdNetworkModule>());
  sdk::purchases::Reset();
  engine.AddModule(std::make_unique<sdk::purchases::PurchaseModule>());
  for (size_t i = 0; i + 1 < options.extra.size(); ++i) {
    if (options.extra[i] != "--level") continue;
    const std::string& text = options.extra[i + 1];
    int level = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The whole text must be a number: "12a" stops at the a and is refused, as are 0 and negative
    // values. A bad value is only logged, and if several are valid the last one wins.
    if (ec != std::errc() || end != text.data() + text.size() || level < 1) {
      engine::LogError("--level needs a level number of 1 or more, got '" + text + "'; starting normally");
      continue;
    }
    State().launchLevel = level;
    engine::LogInfo("starting at level " + std::to_string(level));
  }
}

int Main(int argc, const char* const* argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::ParseArgs(argc, argv, GameFlags(), options, error)) {
    std::cerr << "skyhook: " << error << "\n" << engine::UsageText("skyhook", GameFlagsHelp());
    // Bad arguments exit with 2 and a request for help with 0; otherwise the result of RunApp is
    // the exit code.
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
