#include "game/persistence/DataController.h"

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/AppLifecycle.h"
#include "game/common/Collaborators.h"
#include "game/common/GlobalController.h"
#include "game/economy/AssetController.h"
#include "game/persistence/DateText.h"

namespace game {

using engine::Prefs;

namespace {
std::string StoreName() {
  auto file = Prefs::Store().File();
  return file.empty() ? std::string("the preference store (memory)") : file.string();
}
}  // namespace

void DataController::OnCreate() {
  Instance.Reset(this);
  LoadData();
  // The app may be stopped without warning once it is in the background or lost the focus.
  engine::Ref<DataController> self(this);
  backgroundListener_ = engine::AppLifecycle::AddBackgroundListener([self] {
    if (self) self->SaveAll();
  });
}

void DataController::OnUpdate() {
  if (engine::Prefs::Store().CanSave()) {
    toldCannotSave_ = false;  // a later failure is told again
    return;
  }
  if (toldCannotSave_) return;
  if (auto* ui = Find<IGameUI>()) {
    ui->ShowNotice(Notice::CannotSave);
    toldCannotSave_ = true;
  }
}

void DataController::OnDestroy() {
  engine::AppLifecycle::RemoveBackgroundListener(backgroundListener_);
  if (Instance == this) Instance.Reset();
}

void DataController::SaveAll() {
  Prefs::SetString(dataName, engine::ToJson(Data));
  Prefs::SetString(statsName, engine::ToJson(Stats));
  Prefs::Save();
}

void DataController::LoadData() {
  AssetController* catalogue = AssetController::Instance.Get();
  const int skinCount = catalogue ? static_cast<int>(catalogue->ListSkinSprites.size()) : 0;
  const int headsetCount = catalogue ? static_cast<int>(catalogue->ListHeadsetSprites.size()) : 0;
  backupKey_.clear();

  // 1. First-load marker: only an absent marker (or a stored 1) means a fresh install. A marker of
  // another type, or one the store had to keep aside as unreadable, says the game ran here before,
  // so it must not cost the player an intact record.
  const std::string markerAside = std::string(kFirstLoadKey) + ".unreadable";
  const bool firstLoad =
      Prefs::HasKey(kFirstLoadKey) ? Prefs::GetInt(kFirstLoadKey, 0) == 1 : !Prefs::HasKey(markerAside);
  Prefs::SetInt(kFirstLoadKey, 0);
  std::string text = firstLoad ? std::string() : Prefs::GetString(dataName, "");

  // 2. The record: fresh when empty or unreadable. Whatever cannot be read in full is kept aside
  // before the next save overwrites it.
  GameData parsed;
  std::string error;
  std::vector<std::string> problems;
  bool fresh = text.empty();
  auto keepAside = [&] {
    backupKey_ = dataName + ".unreadable";
    for (int n = 2; Prefs::HasKey(backupKey_) && n < 100; ++n)
      backupKey_ = dataName + ".unreadable." + std::to_string(n);
    Prefs::SetString(backupKey_, text);
  };
  if (!fresh && !engine::FromJson(text, parsed, &error, &problems)) {
    keepAside();
    engine::LogError(StoreName() + ": saved progress '" + dataName + "' is unreadable (" + error +
                     "); kept under '" + backupKey_ + "', starting from a fresh record");
    fresh = true;
  } else if (!fresh && !problems.empty()) {
    keepAside();
    std::string fields;
    for (size_t i = 0; i < problems.size() && i < 5; ++i) fields += (i ? ", " : "") + problems[i];
    if (problems.size() > 5) fields += ", ...";
    engine::LogError(StoreName() + ": saved progress '" + dataName +
                     "' has values of the wrong type or out of range (" + fields +
                     "); those keep their defaults, the original text is kept under '" + backupKey_ + "'");
  }
  if (fresh) {
    Data = GameData{};
    Data.SkinIDs = {0};
    Data.SkinUnlockProgress.assign(static_cast<size_t>(skinCount), 0);
    Data.HeadsetUnlockProgress.assign(static_cast<size_t>(headsetCount), 0);
  } else {
    Data = parsed;
  }

  // 3-5. Pad the progress lists and push them into the catalogue.
  if (static_cast<int>(Data.SkinUnlockProgress.size()) < skinCount)
    Data.SkinUnlockProgress.resize(skinCount, 0);
  if (catalogue)
    for (size_t i = 0; i < Data.SkinUnlockProgress.size(); ++i)
      catalogue->UpdateSkinItemUC(static_cast<int>(i), Data.SkinUnlockProgress[i], false);
  if (static_cast<int>(Data.HeadsetUnlockProgress.size()) < headsetCount)
    Data.HeadsetUnlockProgress.resize(headsetCount, 0);
  if (catalogue)
    for (size_t i = 0; i < Data.HeadsetUnlockProgress.size(); ++i)
      catalogue->UpdateWeaponItemUC(static_cast<int>(i), Data.HeadsetUnlockProgress[i], false);

  // 6. Statistics.
  std::string stats = Prefs::GetString(statsName, "");
  Stats = GameStats{};
  if (!stats.empty() && !engine::FromJson(stats, Stats, &error))
    engine::LogError(StoreName() + ": statistics '" + statsName + "' are unreadable (" + error +
                     "); using zeros");

  // 7-9. Loose values.
  RateCancel = Prefs::GetInt("CancelRateUs", 0);
  GlobalController::IsRated = Prefs::GetInt("RateUs", 0) == 1;
  GlobalController::IsTutDone = Prefs::GetInt("TutDone", 0) == 1;
  GlobalController::IsHapticOn = Prefs::GetInt("IsHapticOn", 1) == 1;
  GlobalController::IsSoundOn = Prefs::GetInt("IsSoundOn", 1) == 1;
  GlobalController::IsMusicOn = Prefs::GetInt("IsMusicOn", 1) == 1;
  GlobalController::LoginDay = Prefs::GetInt("LoginDay", -1);

  // 10. Daily log-in.
  LastLogin = Prefs::GetString("LastLogin", "");
  DailyLogin();
}

void DataController::DailyLogin() {
  const CivilDate today = Today();
  if (LastLogin.empty()) {
    Prefs::SetString("LastLogin", FormatDateText(today));
    return;
  }
  auto stored = ParseDateText(LastLogin);
  if (!stored) {
    engine::LogError(StoreName() + ": \"LastLogin\" holds '" + LastLogin +
                     "', which is not a date; daily log-in skipped for this start");
    return;
  }
  const std::int64_t days = (DaysFromCivil(today) * 86400 - *stored) / 86400;  // truncated
  if (days < 1) {
    GlobalController::IsDailyShown = true;
    return;
  }
  GlobalController::IsDailyShown = false;
  // A stray negative stored value must still give a day of the 0..6 cycle.
  Prefs::SetInt("LoginDay", (GlobalController::LoginDay % 7 + 8) % 7);
  Prefs::SetString("LastLogin", FormatDateText(today));
}

void DataController::SaveData() {
  Prefs::SetString(dataName, engine::ToJson(Data));
  Prefs::Save();
}

void DataController::SaveStats() {
  Prefs::SetString(statsName, engine::ToJson(Stats));
  Prefs::Save();
}

void DataController::Reflect(engine::TypeBuilder<DataController>& t) {
  t.Field("dataName", &DataController::dataName).Field("statsName", &DataController::statsName);
  t.Op("SaveData", &DataController::SaveData);
}

SKYHOOK_REGISTER_APP_COMPONENT(DataController);

}  // namespace game
