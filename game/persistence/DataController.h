#pragma once
// Loads the saved progress once per app run (at creation, so the item catalogue must already
// exist), publishes the stored switches into GlobalController and keeps the daily log-in count.
// Other code changes Data in place and then calls SaveData().
//
// Preference keys (case-sensitive): the marker "Data163920210421" (absent = fresh install: a
// stored record is ignored once), dataName / statsName (JSON of GameData / GameStats),
// "CancelRateUs", "RateUs", "TutDone", "IsHapticOn", "IsSoundOn", "IsMusicOn" (only a stored 1
// counts as true), "LoginDay" (0..6), "LastLogin" (date text, see DateText.h).
//
// A stored record that is not readable JSON is not lost: its text is copied to
// dataName + ".unreadable" (or ".unreadable.2" ... when that key is taken) with one error line,
// and a fresh record is used. A record with fields of the wrong type or out of range is read with
// those fields at their defaults, and its original text is kept aside the same way.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/common/ClassWide.h"
#include "game/common/Collaborators.h"
#include "game/common/GameData.h"

namespace game {

class DataController : public engine::Component, public IGameRecord {
 public:
  GAME_CLASS_WIDE(engine::Ref<DataController>, Instance);

  GameData Data;
  GameStats Stats;
  int RateCancel = 0;
  std::string LastLogin;
  std::string dataName = kDataKey;
  std::string statsName = "com.pelk.game.gamestats";

  static constexpr const char* kFirstLoadKey = "Data163920210421";
  // The store key of the saved record (dataName's default), for tools and tests that set a player up.
  static constexpr const char* kDataKey = "com.pelk.game.gamedata";

  void OnCreate() override;
  // Says once on screen (Notice::CannotSave) while the preference store cannot save (a full disk,
  // a read-only folder); play goes on and saving resumes by itself once it can.
  void OnUpdate() override;
  void OnDestroy() override;

  GameData& Record() override { return Data; }
  void LoadData();
  // Stores Data as JSON under dataName and writes the whole preference store to disk.
  void SaveData();
  void SaveStats();
  // The record, the statistics and every other pending preference, committed in one save (when the
  // app goes to the background or loses the focus).
  void SaveAll();

  // The key under which unreadable record text was kept by the last load (empty when none).
  const std::string& UnreadableBackupKey() const { return backupKey_; }
  static void Reflect(engine::TypeBuilder<DataController>& t);

 private:
  int backgroundListener_ = 0;
  void DailyLogin();
  std::string backupKey_;
  bool toldCannotSave_ = false;
};

}  // namespace game
