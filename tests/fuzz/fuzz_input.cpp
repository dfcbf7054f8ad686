// The input-script reader, as --input reads a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/InputModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetQuiet(true), true);
  (void)quiet;
  static const std::filesystem::path file = [] {
    // The one file this run writes goes when the run ends.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove(
          std::filesystem::temp_directory_path() / ("skyhook-fuzz-input-" + std::to_string(::getpid()) + ".json"), ec);
    });
    return std::filesystem::temp_directory_path() / ("skyhook-fuzz-input-" + std::to_string(::getpid()) + ".json");
  }();
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (auto script = engine::InputScript::Load(file)) {
    // What recording writes must replay.
    auto again = engine::InputScript::Parse(script->ToJson(), "again");
    if (!again || again->events.size() != script->events.size()) __builtin_trap();
  }
  return 0;
}
