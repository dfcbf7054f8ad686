// The saved-progress loader as the game runs it at start: the record, the statistics, the daily
// log-in day and date text from the preference store, checked against a small item catalogue
// (lists padded, progress pushed into the catalogue), then saved back and loaded again.
// The input is split at the first two NUL bytes: record, statistics, date text; its first byte also
// gives the stored log-in day.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/Record.h"
#include "game/GameMain.h"
#include "game/GameStatics.h"
#include "game/economy/AssetController.h"
#include "game/persistence/DataController.h"
#include "game/persistence/DateText.h"

namespace {

std::string_view Take(std::string_view& rest) {
  const size_t cut = rest.find('\0');
  std::string_view part = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  return part;
}

game::DataController* Load(engine::Object* root) {
  engine::Object* cat = engine::Object::Create("AssetController", root);
  auto* catalogue = cat->AddComponent<game::AssetController>();
  for (int i = 0; i < 5; ++i) {
    catalogue->ListSkinSprites.push_back("skin" + std::to_string(i));
    game::ShopItemData s;
    s.ID = i;
    s.UCTotal = 3;
    catalogue->ListSkinItemData.push_back(s);
  }
  for (int i = 0; i < 2; ++i) {
    catalogue->ListHeadsetSprites.push_back("h" + std::to_string(i));
    game::ShopItemData h;
    h.ID = i;
    h.Type = game::ItemType::Weapon;
    h.UCTotal = 3;
    catalogue->ListHeadsetItemData.push_back(h);
  }
  catalogue->SortAndIndex();
  game::AssetController::Instance.Reset(catalogue);
  return engine::Object::Create("DataController", root)->AddComponent<game::DataController>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<engine::Engine> engine = [] {
    engine::log::SetQuiet(true);
    game::SetTodayForTests(game::CivilDate{2024, 3, 7});
    return std::make_unique<engine::Engine>(engine::EngineConfig{true, 1});
  }();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const int loginDay = size ? static_cast<int>(data[0] % 9) - 1 : -1;
  const std::string_view record = Take(rest), stats = Take(rest), date = rest;
  game::ResetStatics();
  engine::Prefs::ResetForTests();  // in memory
  engine::Prefs::SetInt(game::DataController::kFirstLoadKey, 0);
  engine::Prefs::SetString("com.pelk.game.gamedata", record);
  engine::Prefs::SetString("com.pelk.game.gamestats", stats);
  engine::Prefs::SetString("LastLogin", date);
  engine::Prefs::SetInt("LoginDay", loginDay);
  engine::Object* root = engine::Object::Create("Services");
  game::DataController* dc = Load(root);
  const game::GameData loaded = dc->Data;
  // The lists always cover the catalogue, and what was loaded saves and loads back the same.
  if (loaded.SkinUnlockProgress.size() < 5 || loaded.HeadsetUnlockProgress.size() < 2) std::abort();
  dc->SaveAll();
  engine::Object::Destroy(root);
  engine->RunFrame(1.0f / 60.0f);
  root = engine::Object::Create("Services");
  dc = Load(root);
  if (engine::ToJson(dc->Data) != engine::ToJson(loaded)) std::abort();
  engine::Object::Destroy(root);
  engine->RunFrame(1.0f / 60.0f);
  game::FormatDateText(game::CivilDate{2024, 3, 7});
  (void)game::ParseDateText(date);
  return 0;
}
