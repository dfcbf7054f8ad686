/*
 * Loads and saves the golden values as JSON and finds entries whose level is gone. Reading is
 * forgiving, entry by entry, and writing replaces the whole file, so a caller who wants to keep
 * old values must pass them in again.
 */
#include "Golden.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"

namespace levelcheck {

namespace fs = std::filesystem;

std::map<std::string, Golden> ReadGolden(const fs::path& file) {
  std::map<std::string, Golden> out;
  engine::Json data;
  // Checked first so that a missing file stays silent, unlike a malformed one.
  if (!fs::exists(file)) return out;
  if (!engine::Assets::ReadJsonFile(file, data) || !data.is_object() || !data.contains("levels") ||
      !data["levels"].is_object()) {
    engine::LogError(file.string() + ": not a golden file (an object with \"levels\"); no golden values");
    return out;
  }
  for (auto it = data["levels"].begin(); it != data["levels"].end(); ++it) {
    const engine::Json& e = it.value();
    if (!e.is_object() || !e.contains("step") || !e["step"].is_number_integer() || !e.contains("hash") ||
        !e["hash"].is_string()) {
      engine::LogError(file.string() + ": /levels/" + it.key() +
                       ": needs an integer \"step\" and a hex \"hash\"");
      // Only this entry is dropped; the others still load.
      continue;
    }
    Golden g;
    g.step = e["step"].get<long>();
    // Base 16 undoes Hex: "0000000000abcdef" gives 0xabcdef.
    g.hash = std::strtoull(e["hash"].get<std::string>().c_str(), nullptr, 16);
    out[it.key()] = g;
  }
  return out;
}

std::string Hex(uint64_t h) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

bool WriteGolden(const fs::path& file, const std::map<std::string, Golden>& values) {
  engine::Json levels = engine::Json::object();
  // Kept as text, the hash holds all 64 bits even in JSON tools that read numbers as doubles.
  for (auto& [name, g] : values) levels[name] = {{"step", g.step}, {"hash", Hex(g.hash)}};
  engine::Json data = {
      {"about",
       "levelcheck: physics step of each level's win with its solution and the FNV-1a hash of "
       "the poses of the level's dynamic bodies then; rewrite with levelcheck --update-golden"},
      {"levels", levels}};
  std::ofstream out(file, std::ios::trunc);
  out << data.dump(1) << "\n";
  return static_cast<bool>(out);
}

std::vector<std::string> StaleEntries(const std::map<std::string, Golden>& golden,
                                      const std::vector<int>& levels) {
  std::vector<std::string> out;
  for (const auto& entry : golden) {
    const std::string& name = entry.first;
    // Whole names are compared, so level 1 does not keep "Level_10" alive.
    const bool named = std::any_of(levels.begin(), levels.end(),
                                   [&name](int n) { return name == "Level_" + std::to_string(n); });
    if (!named) out.push_back(name);
  }
  return out;
}

}  // namespace levelcheck
