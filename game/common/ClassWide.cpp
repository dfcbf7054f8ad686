#include "game/common/ClassWide.h"

#include "engine/core/Engine.h"

namespace game {
namespace {

std::vector<const ClassWideField*>& Registry() {
  static std::vector<const ClassWideField*> fields;  // process-wide: the list of fields itself
  return fields;
}

}  // namespace

ClassWideField::ClassWideField(std::string_view name) : name_(name) {
  std::vector<const ClassWideField*>& fields = Registry();
  // The first field also tells the engine to reset them all whenever one starts.
  if (fields.empty()) engine::Engine::AddFreshStateReset(&ResetClassWide);
  fields.push_back(this);
}

const std::vector<const ClassWideField*>& ClassWideFields() {
  return Registry();
}

void ResetClassWide() {
  for (const ClassWideField* field : Registry()) field->Reset();
}

}  // namespace game
