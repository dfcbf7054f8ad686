#pragma once
// One entry of the level selector's grid: the level's number and one of three marks (current,
// done, locked). Levels up to the highest level reached can be played; a later one shows its lock,
// hides its number and its button does nothing. With the testing switch on every entry is
// playable. Playing an entry starts that level as ForceStartLevel does and leaves the saved
// progress as it is.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphics.h"

namespace game {

class UIButton;

class LevelItem : public engine::Component {
 public:
  engine::Ref<engine::Object> currentMark;
  engine::Ref<engine::Object> checkMark;
  engine::Ref<UIButton> buttonScript;  // its press is bound to OnPlay
  int level = 0;
  engine::Ref<engine::Object> lockMark;
  engine::Ref<engine::UIText> txtLevel;

  void SetUp(int id);
  void Refresh() { SetUp(level); }
  void OnPlay();

  static void Reflect(engine::TypeBuilder<LevelItem>& t);
};

}  // namespace game
