/*
 * Decides which level is played and builds it under this object. LoadLevel comes first: it adopts
 * a level already placed in the scene or loads a template into LoadedLevel. SetUpLevel then makes
 * the instance and stores it in Level. Templates over the engine's body or joint limits are turned
 * down before anything is created.
 */
#include "game/app/LevelController.h"

#include <algorithm>
#include <charconv>

#include "engine/base/Limits.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "game/common/GlobalController.h"
#include "game/persistence/DataController.h"

namespace game {

namespace {
// "Level_12" -> 12; false when the text after the first '_' is not a whole number.
bool LevelNumberFromName(const std::string& name, int& out) {
  // The number ends at a second underscore, so "Level_12_b" also gives 12. "Level_" and
  // "Level_12b" are refused.
  size_t cut = name.find('_');
  if (cut == std::string::npos) return false;
  size_t end = name.find('_', cut + 1);
  std::string_view piece(name.data() + cut + 1, (end == std::string::npos ? name.size() : end) - cut - 1);
  auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
  return ec == std::errc() && p == piece.data() + piece.size() && !piece.empty();
}
}  // namespace

namespace {
struct PhysicsCount {
  std::size_t bodies = 0, joints = 0;
};
// Bodies and joints a (fully expanded) template places, counted in its data before anything is made.
void CountPhysics(const engine::Json& node, PhysicsCount& count) {
  if (!node.is_object()) return;
  if (auto c = node.find("components"); c != node.end() && c->is_array())
    for (const engine::Json& component : *c) {
      if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) continue;
      const std::string& type = component["type"].get_ref<const std::string&>();
      if (type == "Rigidbody2D") ++count.bodies;
      // Matches by ending, so HingeJoint2D and other joint types count alike. The length test must
      // come first, since the subtraction would wrap around for a shorter name.
      if (type.size() >= 7 && type.compare(type.size() - 7, 7, "Joint2D") == 0) ++count.joints;
    }
  if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
    for (const engine::Json& child : *ch) CountPhysics(child, count);
}
}  // namespace

// Counts in the template data, so an oversized level costs no objects. Exactly reaching a limit is
// still allowed.
bool LevelController::Playable(const engine::Template& level) {
  PhysicsCount count;
  CountPhysics(level.data, count);
  if (count.bodies <= engine::kMaxBodiesPerLevel && count.joints <= engine::kMaxJointsPerLevel) return true;
  engine::LogError(level.file + ": " + std::to_string(count.bodies) + " bodies and " +
                   std::to_string(count.joints) + " joints; a level may hold at most " +
                   std::to_string(engine::kMaxBodiesPerLevel) + " bodies and " +
                   std::to_string(engine::kMaxJointsPerLevel) + " joints, so it is not played");
  return false;
}

int LevelController::LoadLevel(int level, int levelLimit, bool forcedChange) {
  // A level already placed under this object wins over the requested number unless the change is
  // forced.
  Level.Reset(object().GetComponentInChildren<SingleLevelController>());
  if (Level && !forcedChange) {
    int n = level;
    if (!LevelNumberFromName(Level->Name(), n)) {
      engine::LogError("level object '" + Level->Name() +
                       "' placed in the scene is not named Level_<number>; playing it as level " +
                       std::to_string(level));
      // A failed parse may have left a partial number in n, such as 12 from "Level_12b", so the
      // requested level is put back.
      n = level;
    }
    LoadedLevel.reset();
    CurrentLevel = n;
    return n;
  }
  if (Level && forcedChange) {
    engine::Object::Destroy(Level->GetObject());
    // Level must be empty for SetUpLevel to build the replacement.
    Level.Reset();
  }

  // Level numbers beyond the limit wrap around, counting from 1. With a limit of 10, level 23
  // loads template 3, and level 20 gives 0, which becomes 10. A limit of 0 means no wrapping.
  // CurrentLevel keeps the unwrapped number.
  int r = levelLimit == 0 ? level : level % levelLimit;
  if (r == 0) r = levelLimit;
  levelIndex = r;

  LoadedLevel.reset();
  if (GlobalController::CurrentLevelType == LevelType::Special) {
    int i = GlobalController::CurrentLevelSpecialIndex;
    if (i >= 0 && i < static_cast<int>(ListLevelSpecials.size()))
      LoadedLevel = engine::Assets::LoadTemplate(ListLevelSpecials[i].Template);
    else
      engine::LogError("special level " + std::to_string(i) + " is not in the catalogue of " +
                       std::to_string(ListLevelSpecials.size()));
  } else {
    LoadedLevel = engine::Assets::LoadTemplate(levelTemplatePath + levelPrefix + std::to_string(r));
    // A numbered level that is missing or too large is replaced by level 1.
    if (LoadedLevel && !Playable(*LoadedLevel)) LoadedLevel.reset();
    if (!LoadedLevel) LoadedLevel = engine::Assets::LoadTemplate(levelTemplatePath + levelPrefix + "1");
  }
  // Checks what has not been checked yet: a special level or the level 1 fallback. If it fails
  // too, LoadedLevel stays empty and SetUpLevel builds nothing, yet the level number is still
  // returned.
  if (LoadedLevel && !Playable(*LoadedLevel)) LoadedLevel.reset();
  CurrentLevel = level;
  return level;
}

void LevelController::SetUpLevel() {
  // Does nothing without a loaded template or when a level is already in place, so a second call
  // makes no second copy.
  if (!LoadedLevel || Level) return;
  engine::Object* copy = engine::Assets::InstantiateLevel(LoadedLevel, GetObject());
  if (!copy) return;
  Level.Reset(copy->GetComponent<SingleLevelController>());
  if (!Level) {
    engine::LogError(LoadedLevel->file + ": level template has no SingleLevelController on its root");
    // Keep the copy addressable as the placed level anyway.
    Level.Reset(copy->AddComponent<SingleLevelController>());
  }
}

int LevelController::GetLevelsCount(LevelType type) const {
  // LoadLevel joins the path and the file name directly, so the path may end in a slash, which is
  // removed here for the folder lookup.
  std::string folder = type == LevelType::Main ? levelTemplatePath : levelTemplatePathSpecial;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return static_cast<int>(engine::Assets::LoadAllTemplates(folder).size());
}

// Returns a position in ListLevelSpecials, not an ID, or -1 when no unplayed level is left. Played
// entries that are drawn are erased for good: with IDs 5, 7, 9 and 7 already played, drawing
// position 1 leaves 5, 9 and draws again. Each failed draw shortens the list, so the loop ends.
// Positions after an erased entry shift down by one. Without a DataController the first draw is
// accepted.
int LevelController::GetRandomSpecialLevelID() {
  const std::vector<int>* played =
      DataController::Instance ? &DataController::Instance->Data.ListLevelSpecialPlayed : nullptr;
  while (!ListLevelSpecials.empty()) {
    levelSpecialIndex = engine::Random::Range(0, static_cast<int>(ListLevelSpecials.size()));
    int id = ListLevelSpecials[levelSpecialIndex].ID;
    if (!played || std::find(played->begin(), played->end(), id) == played->end()) return levelSpecialIndex;
    ListLevelSpecials.erase(ListLevelSpecials.begin() + levelSpecialIndex);
  }
  return -1;
}

void LevelController::Reflect(engine::TypeBuilder<LevelController>& t) {
  t.Field("levelTemplatePath", &LevelController::levelTemplatePath)
      .Field("levelTemplatePathSpecial", &LevelController::levelTemplatePathSpecial)
      .Field("levelTemplateBasePath", &LevelController::levelTemplateBasePath)
      .Field("ListLevelSpecials", &LevelController::ListLevelSpecials);
}

SKYHOOK_REGISTER_APP_COMPONENT(LevelController);

}  // namespace game
