#include "game/presentation/Extensions.h"

#include <map>

namespace game {

namespace {
// Filled at start-up by DescribeEnum, read afterwards; main thread only.
std::map<std::type_index, std::vector<std::pair<int, std::pair<std::string, std::string>>>>& Table() {
  // process-wide: enumerations, described at start-up like the engine's registered types
  static std::map<std::type_index, std::vector<std::pair<int, std::pair<std::string, std::string>>>> table;
  return table;
}
}  // namespace

void Extensions::Register(std::type_index type, std::vector<Entry> entries) {
  auto& list = Table()[type];
  // Describing an enumeration again replaces its members instead of doubling them.
  list.clear();
  for (auto& e : entries) list.push_back({e.value, {std::move(e.name), std::move(e.description)}});
}

std::string Extensions::Describe(std::type_index type, int value) {
  auto it = Table().find(type);
  if (it != Table().end())
    for (auto& [v, text] : it->second)
      if (v == value) return text.second.empty() ? text.first : text.second;
  // Reached for an undescribed type or an undeclared value: 7 gives "7".
  return std::to_string(value);
}

std::vector<int> Extensions::Values(std::type_index type) {
  std::vector<int> out;
  auto it = Table().find(type);
  if (it != Table().end())
    for (auto& entry : it->second) out.push_back(entry.first);
  return out;
}

}  // namespace game
