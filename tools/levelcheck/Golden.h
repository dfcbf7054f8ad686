#pragma once
// The golden values: each level's win step and body hash with its solution, kept in
// levelcheck.golden next to the levels.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace levelcheck {

struct Golden {
  long step = -1;
  uint64_t hash = 0;
};

// By level name ("Level_3"). A missing file gives none; an unreadable file or entry gives none
// for it and logs one error line naming it.
std::map<std::string, Golden> ReadGolden(const std::filesystem::path& file);
bool WriteGolden(const std::filesystem::path& file, const std::map<std::string, Golden>& values);
// The hash as 16 hex digits, as the file keeps it.
std::string Hex(uint64_t h);
// The entries that name no level of `levels` (a level removed or renumbered), in name order.
std::vector<std::string> StaleEntries(const std::map<std::string, Golden>& golden,
                                      const std::vector<int>& levels);

}  // namespace levelcheck
