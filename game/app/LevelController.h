#pragma once
// Turns a level number into a level template ("StageLevel/Level_<n>", numbers cycling over the
// level limit) and places one copy under its own object. Lives in the main scene and is created
// again with every reload of it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/app/SingleLevelController.h"
#include "game/common/Singleton.h"
#include "game/common/Types.h"

namespace engine {
struct Template;
}

namespace game {

// One entry of the special-level catalogue. Template is an asset path ("SpecialLevel/Level_3").
struct LevelAsset {
  int ID = 0;
  std::string Avatar;
  std::string Template;
  static void Reflect(engine::StructBuilder<LevelAsset>& s) {
    s.Field("ID", &LevelAsset::ID)
        .Field("Avatar", &LevelAsset::Avatar)
        .Field("Template", &LevelAsset::Template);
  }
};

class LevelController : public Singleton<LevelController> {
 public:
  std::string levelTemplatePath = "StageLevel/";
  std::string levelTemplatePathSpecial = "SpecialLevel/";
  std::string levelTemplateBasePath = "Base/";
  static constexpr const char* levelPrefix = "Level_";
  int CurrentLevel = 0;
  // The template chosen by the last load; empty when the level was already placed in the scene.
  std::shared_ptr<const engine::Template> LoadedLevel;
  engine::Ref<SingleLevelController> Level;  // the placed copy (or the level placed by hand)
  int levelIndex = 0;                        // template number of the last regular load
  int levelSpecialIndex = 0;
  std::vector<LevelAsset> ListLevelSpecials;

  // Chooses the template for `level` and returns the level number used. A level already placed
  // under this object is played instead (its name "Level_<n>" gives the number) unless
  // forcedChange, which removes it. A missing template falls back to template 1, and so does one
  // with more bodies or joints than a level may hold (see Playable); a name that does not end in
  // a number keeps the requested number (logged).
  int LoadLevel(int level, int levelLimit, bool forcedChange);
  // False, with one error line naming the file and its counts, for a template that places more
  // than kMaxBodiesPerLevel bodies or kMaxJointsPerLevel joints (engine/base/Limits.h).
  static bool Playable(const engine::Template& level);
  // Places a copy of LoadedLevel under this object if no level is placed yet.
  void SetUpLevel();
  int GetLevelsCount(LevelType type) const;
  // A special level not played yet, or -1 when every one was played or there are none.
  int GetRandomSpecialLevelID();

  static void Reflect(engine::TypeBuilder<LevelController>& t);
};

}  // namespace game
