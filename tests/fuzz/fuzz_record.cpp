// The saved-progress record reader: any text either reads or is refused, and whatever reads
// writes back to text that reads to the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/Record.h"
#include "game/common/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::GameData record;
  if (!engine::FromJson(text, record)) return 0;
  const std::string written = engine::ToJson(record);
  game::GameData again;
  if (!engine::FromJson(written, again) || engine::ToJson(again) != written) std::abort();
  game::GameStats stats;
  engine::FromJson(text, stats);
  return 0;
}
