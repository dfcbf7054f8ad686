// Loading the saved record and the loose preferences, the daily log-in step and the stored date.
#include "tests/game/GameTestSupport.h"
#include "tests/support/SmallDisk.h"
#include "engine/gfx/Display.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/InputModule.h"
#include "game/economy/AssetController.h"

namespace gametest {
namespace {

using engine::Prefs;
using game::DataController;
using game::GlobalController;

// Each test writes its preferences first and calls Load afterwards, because the controller reads
// them while it is being added to its object. No frame has to run before its data can be checked.
class DataLoadTest : public GameTest {
 protected:
  // A catalogue with `skins` and `headsets` pictures and one entry each, then a data controller.
  DataController* Load(int skins = 12, int headsets = 4) {
    // A test may call Load several times; each call builds a fresh pair of services beside the
    // earlier ones.
    engine::Object* root = engine::Object::Create("Services");
    engine::Object* cat = engine::Object::Create("AssetController", root);
    catalogue = cat->AddComponent<game::AssetController>();
    for (int i = 0; i < skins; ++i) {
      catalogue->ListSkinSprites.push_back("skin" + std::to_string(i));
      game::ShopItemData s;
      // IDs equal list positions, so a progress entry at index 3 belongs to the item that
      // FindSkin(3) returns.
      s.ID = i;
      s.UCTotal = 100;
      catalogue->ListSkinItemData.push_back(s);
    }
    for (int i = 0; i < headsets; ++i) {
      catalogue->ListHeadsetSprites.push_back("h" + std::to_string(i));
      game::ShopItemData h;
      h.ID = i;
      h.Type = game::ItemType::Weapon;
      h.UCTotal = 100;
      catalogue->ListHeadsetItemData.push_back(h);
    }
    catalogue->SortAndIndex();
    // The catalogue must be filled, indexed and published before the data controller exists, since
    // loading sizes the progress lists by it and writes the progress into its items. In a repeated
    // Load this also points Instance at the newest catalogue.
    game::AssetController::Instance.Reset(catalogue);
    engine::Object* dc = engine::Object::Create("DataController", root);
    return dc->AddComponent<DataController>();
  }
  // The catalogue of the latest Load, kept so that tests can see what loading pushed into it.
  game::AssetController* catalogue = nullptr;
};

TEST_F(DataLoadTest, FreshInstallIgnoresAStaleRecordOnceThenReadsTheStoredOne) {
  game::GameData stale = RecordAtLevel(40);
  Prefs::SetString("com.pelk.game.gamedata", engine::ToJson(stale));  // marker absent
  DataController* dc = Load();
  EXPECT_EQ(dc->Data.LevelIndex, 0);
  EXPECT_EQ(dc->Data.SkinIDs, std::vector<int>{0});
  EXPECT_EQ(dc->Data.SkinUnlockProgress, std::vector<int>(12, 0));
  EXPECT_EQ(dc->Data.HeadsetUnlockProgress, std::vector<int>(4, 0));
  EXPECT_EQ(dc->Data.LastUnlockItemByLevel, -1);
  // The fallback is 1, so reading 0 proves that the marker was really written and is not just
  // absent.
  EXPECT_EQ(Prefs::GetInt(DataController::kFirstLoadKey, 1), 0);
  EXPECT_EQ(engine::ToJson(stale), Prefs::GetString("com.pelk.game.gamedata"))
      << "the fresh record is not saved at load";
  // Calling LoadData again stands in for the next start: the marker is now set, so the stored text
  // is trusted this time.
  dc->LoadData();
  EXPECT_EQ(dc->Data.LevelIndex, 40) << "the next start reads the stored record";
}

TEST_F(DataLoadTest, FreshRecordJsonIsCompactInFieldOrder) {
  // Two skins and one headset keep the expected text short: they give the two zeros and the single
  // zero in the progress lists.
  DataController* dc = Load(2, 1);
  // The whole text is compared, so renaming, reordering or adding a field fails here. A fresh
  // record owns skin 0 but no headset, hence [0] beside an empty list.
  EXPECT_EQ(engine::ToJson(dc->Data),
            "{\"ChestKey\":0,\"Coin\":0,\"BestScore\":0,\"LevelCycleCount\":0,\"LevelIndex\":0,\"SkinID\":0,"
            "\"HeadsetID\":0,\"LastUnlockItemByLevel\":-1,\"SkinIDs\":[0],\"SkinUnlockProgress\":[0,0],"
            "\"HeadsetIDs\":[],\"HeadsetUnlockProgress\":[0],\"ListLevelSpecialPlayed\":[]}");
  EXPECT_EQ(engine::ToJson(dc->Stats), "{\"GamePlayCount\":0,\"TotalScore\":0}");
}

TEST_F(DataLoadTest, ShortProgressListsArePaddedAndPushedIntoTheCatalogue) {
  game::GameData d = RecordAtLevel(3);
  // Nonzero values at 3 and 9 show that padding appends at the end: indexes 10 and 11 become 0 and
  // the earlier entries keep their places.
  d.SkinUnlockProgress = {0, 0, 0, 7, 0, 0, 0, 0, 0, 2};  // 10 of 12
  d.HeadsetUnlockProgress = {1, 2, 3, 4, 5, 6};           // longer than the catalogue: kept
  StoreRecord(d);
  DataController* dc = Load();
  EXPECT_EQ(dc->Data.SkinUnlockProgress.size(), 12u);
  EXPECT_EQ(dc->Data.SkinUnlockProgress[11], 0);
  EXPECT_EQ(catalogue->FindSkin(3)->ucCurrent, 7);
  EXPECT_EQ(catalogue->FindSkin(9)->ucCurrent, 2);
  // Six entries stay although the catalogue has four headsets, so progress for items it does not
  // list is not cut off.
  EXPECT_EQ(dc->Data.HeadsetUnlockProgress.size(), 6u);
  EXPECT_EQ(catalogue->FindHeadset(3)->ucCurrent, 4);
}

TEST_F(DataLoadTest, MissingListsInStoredTextComeOutEmpty) {
  Prefs::SetInt(DataController::kFirstLoadKey, 0);
  Prefs::SetString("com.pelk.game.gamedata", "{\"Coin\":12,\"LevelIndex\":4}");
  DataController* dc = Load(3, 0);
  EXPECT_EQ(dc->Data.Coin, 12);
  // A stored record without SkinIDs does not get the fresh record's {0}; defaults for a new player
  // are not mixed into an existing one. The progress list is still padded to the catalogue's three
  // skins.
  EXPECT_TRUE(dc->Data.SkinIDs.empty());
  EXPECT_EQ(dc->Data.SkinUnlockProgress, std::vector<int>(3, 0));
  EXPECT_TRUE(dc->Data.ListLevelSpecialPlayed.empty());
}

TEST_F(DataLoadTest, UnreadableRecordIsKeptUnderABackupKeyAndNotOverwritten) {
  const std::string broken = "{\"Coin\":900,\"LevelIndex\":";
  // The first text is cut off in the middle and does not parse. The second is valid JSON but an
  // array, so it cannot be a record either.
  for (const std::string& text : {broken, std::string("[1,2]")}) {
    SCOPED_TRACE(text);
    Prefs::ResetForTests();
    Prefs::SetInt(DataController::kFirstLoadKey, 0);
    Prefs::SetString("com.pelk.game.gamedata", text);
    engine::LogCapture log;
    DataController* dc = Load();
    // With nothing readable the player gets a fresh record, and the one logged error names the
    // backup key.
    EXPECT_EQ(dc->Data.Coin, 0);
    EXPECT_EQ(dc->Data.SkinIDs, std::vector<int>{0});
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("com.pelk.game.gamedata.unreadable"));
    // Saving now replaces the main key with the fresh record. The old text survives because it was
    // copied aside under the backup key.
    dc->SaveData();
    EXPECT_EQ(Prefs::GetString("com.pelk.game.gamedata.unreadable"), text);
    EXPECT_NE(Prefs::GetString("com.pelk.game.gamedata"), text);
    // A second unreadable record does not replace the first backup.
    Prefs::SetString("com.pelk.game.gamedata", "not json");
    // A further bad text takes the next free name, ending in .2, so the first backup, which may
    // hold the real progress, stays as it was.
    dc->LoadData();
    EXPECT_EQ(Prefs::GetString("com.pelk.game.gamedata.unreadable"), text);
    EXPECT_EQ(Prefs::GetString("com.pelk.game.gamedata.unreadable.2"), "not json");
  }
}

TEST_F(DataLoadTest, WrongTypedFieldsAreLoggedAndTheOriginalKeptAside) {
  // A wrong field falls back to 0 on its own while the others load normally. 4294967296 is 2^32,
  // which would also wrap to 0 in a 32-bit int, so it is the logged error that proves the number
  // was refused. SkinIDs/1 names the second element of the list.
  struct Case {
    const char* text;
    int level, coin;      // what the load gives
    const char* problem;  // named in the error; nullptr: a clean load
  } cases[] = {
      {R"({"Coin":12,"LevelIndex":4})", 4, 12, nullptr},
      {R"({"Coin":12,"LevelIndex":"4"})", 0, 12, "LevelIndex"},
      {R"({"Coin":4294967296,"LevelIndex":4})", 4, 0, "Coin"},
      {R"({"Coin":12,"LevelIndex":4,"SkinIDs":[0,"3"]})", 4, 12, "SkinIDs/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Prefs::ResetForTests();
    Prefs::SetInt(DataController::kFirstLoadKey, 0);
    Prefs::SetString("com.pelk.game.gamedata", c.text);
    engine::LogCapture log;
    DataController* dc = Load();
    EXPECT_EQ(dc->Data.LevelIndex, c.level);
    EXPECT_EQ(dc->Data.Coin, c.coin);
    // The save overwrites the main key with the repaired record, so the check below shows that the
    // original text was set aside before that.
    dc->SaveData();
    if (c.problem) {
      EXPECT_EQ(log.Errors(), 1) << log.Text();
      EXPECT_TRUE(log.Contains(c.problem)) << log.Text();
      EXPECT_EQ(Prefs::GetString("com.pelk.game.gamedata.unreadable"), c.text);
    } else {
      EXPECT_EQ(log.Errors(), 0) << log.Text();
      // A clean load must leave no backup behind, or the key would stop meaning that something was
      // wrong.
      EXPECT_FALSE(Prefs::HasKey("com.pelk.game.gamedata.unreadable"));
    }
  }
}

TEST_F(DataLoadTest, AFirstLoadMarkerOfTheWrongTypeKeepsTheRecord) {
  // Either trace of a marker, text in its place or a set-aside copy, means the game has run
  // before. Treating it as a fresh install would drop the record at level 9.
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "marker stored as text" : "marker kept aside by the store");
    Prefs::ResetForTests();
    if (kind == 0)
      Prefs::SetString(DataController::kFirstLoadKey, "0");
    else
      Prefs::SetString(std::string(DataController::kFirstLoadKey) + ".unreadable", "0");
    Prefs::SetString("com.pelk.game.gamedata", engine::ToJson(RecordAtLevel(9)));
    DataController* dc = Load();
    EXPECT_EQ(dc->Data.LevelIndex, 9);
    // Loading also repairs the marker: it is an integer 0 again, which the fallback of 1 tells
    // apart from an absent one.
    EXPECT_EQ(Prefs::GetInt(DataController::kFirstLoadKey, 1), 0);
  }
}

TEST_F(DataLoadTest, OnlyAStoredOneCountsAsTrue) {
  // Absent keys take the field's own default, true for sound and false for the rating. A present
  // value counts as true just when it is 1, so 2, 3 and 5 read as false.
  struct Case {
    const char* key;
    int stored;  // -1 = absent
    bool expected;
    // The settings are static members, so a plain pointer lets one loop check different fields.
    bool* field;
  };
  const Case cases[] = {
      {"IsSoundOn", -1, true, &GlobalController::IsSoundOn},
      {"IsSoundOn", 0, false, &GlobalController::IsSoundOn},
      {"IsSoundOn", 2, false, &GlobalController::IsSoundOn},
      {"IsMusicOn", 1, true, &GlobalController::IsMusicOn},
      {"IsHapticOn", 5, false, &GlobalController::IsHapticOn},
      {"RateUs", -1, false, &GlobalController::IsRated},
      {"RateUs", 1, true, &GlobalController::IsRated},
      {"TutDone", 3, false, &GlobalController::IsTutDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
    Prefs::ResetForTests();
    if (c.stored >= 0) Prefs::SetInt(c.key, c.stored);
    Load();
    EXPECT_EQ(*c.field, c.expected);
  }
}

// The expected values take today as 2024-03-07. A last log-in on or after today leaves the store
// alone and marks the daily reward as shown; an earlier one moves LoginDay one step round a cycle
// of seven and stores today. So 2 becomes 3, 6 becomes 0, and an absent day counts as -1 and
// becomes 0. For 2147483647 the remainder by 7 is taken first: 1, then 2.
TEST_F(DataLoadTest, DailyLogInStep) {
  struct Case {
    const char* lastLogin;  // nullptr = first start ever
    int loginDay;           // -99 = absent
    bool dailyShown;
    int storedDay;  // -99 = stays absent
    const char* storedLastLogin;
  };
  const Case cases[] = {
      {nullptr, -99, false, -99, "2024-03-07 00:00:00"},
      {"2024-03-07 00:00:00", 2, true, 2, "2024-03-07 00:00:00"},  // same day: nothing written
      {"2024-03-09 00:00:00", 2, true, 2, "2024-03-09 00:00:00"},  // clock set back
      {"2024-03-06 00:00:00", -99, false, 0, "2024-03-07 00:00:00"},
      {"2024-03-06 00:00:00", 6, false, 0, "2024-03-07 00:00:00"},
      {"2024-02-20 00:00:00", 2, false, 3, "2024-03-07 00:00:00"},           // many days: one step
      {"3/6/2024 12:00:00 AM", 4, false, 5, "2024-03-07 00:00:00"},          // an older build's US form
      {"06.03.2024 00:00:00", 0, false, 1, "2024-03-07 00:00:00"},           // and a dotted day-first form
      {"yesterday", 4, false, 4, "yesterday"},                               // unreadable: step skipped
      {"2024-03-06 00:00:00", 2147483647, false, 2, "2024-03-07 00:00:00"},  // no overflow at the int maximum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastLogin ? c.lastLogin : "(none)");
    Prefs::ResetForTests();
    // This flag is static and outlives a round, so without the reset a true from one case would
    // leak into the next.
    GlobalController::IsDailyShown = false;
    if (c.lastLogin) Prefs::SetString("LastLogin", c.lastLogin);
    if (c.loginDay != -99) Prefs::SetInt("LoginDay", c.loginDay);
    engine::LogCapture log;
    Load();
    EXPECT_EQ(GlobalController::IsDailyShown, c.dailyShown);
    // The sentinel -99 keeps an absent key apart from any day the step can store.
    EXPECT_EQ(Prefs::HasKey("LoginDay") ? Prefs::GetInt("LoginDay") : -99, c.storedDay);
    // The step changes the stored day alone; the member still holds what was read, or -1 when the
    // key was absent.
    EXPECT_EQ(GlobalController::LoginDay, c.loginDay == -99 ? -1 : c.loginDay)
        << "memory keeps the loaded value";
    EXPECT_EQ(Prefs::GetString("LastLogin"), c.storedLastLogin);
  }
}

// Going to the background or losing the focus commits the record and every pending preference,
// through the input module as the display reports it.
TEST_F(DataLoadTest, BackgroundAndFocusLossSaveEverything) {
  engine::AppLifecycle::ResetForTests();
  // The process id keeps test processes running at the same time from sharing one file.
  const auto file = std::filesystem::path(::testing::TempDir()) /
                    ("skyhook-background-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  ASSERT_TRUE(Prefs::Open(file));
  engine::NullDisplay display;
  eng->AddModule(std::make_unique<engine::InputModule>(&display));
  DataController* dc = Load();
  // The counter rises before each event, giving 71 and then 72, so the second event cannot pass on
  // what the first one saved.
  int coins = 70;
  for (auto type : {engine::InputEventType::Paused, engine::InputEventType::FocusLost}) {
    SCOPED_TRACE(static_cast<int>(type));
    dc->Data.Coin = ++coins;
    Prefs::SetInt("AppOpenCount", coins);
    engine::InputEvent e;
    e.type = type;
    display.Push(e);
    // The pushed event takes effect during the frame, when the input module takes it from the
    // display.
    eng->RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(Prefs::Store().HasUnsavedChanges());
    // A second store opened on the same file sees what was committed to it, not what the running
    // game still holds in memory.
    engine::PrefStore nextRun;  // what the next run reads after a kill now
    nextRun.Open(file);
    EXPECT_EQ(nextRun.GetInt("AppOpenCount"), coins);
    game::GameData saved;
    ASSERT_TRUE(engine::FromJson(nextRun.GetString(dc->dataName), saved));
    EXPECT_EQ(saved.Coin, coins);
    nextRun.Close();
  }
  // The store is closed before its file is removed, and the lifecycle is reset again because its
  // state is shared with later tests.
  Prefs::Close();
  engine::AppLifecycle::ResetForTests();
  std::filesystem::remove(file);
}

TEST(DateText, ReadsTheFixedFormAndCommonGeneralForms) {
  // Dates are compared as seconds: the day number times 86400. 1:30 PM therefore adds 13 * 3600 +
  // 30 * 60 = 48600, while 12:00:00 AM adds nothing.
  const std::int64_t mar7 = game::DaysFromCivil({2024, 3, 7}) * 86400;
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // With slashes, an AM/PM mark means month first; without it the day comes first, unless that
  // gives no valid date, as in 3/25. Text with an impossible day, month or hour gives no value at
  // all and is not adjusted to a nearby date.
  const Case cases[] = {
      {"2024-03-07 00:00:00", mar7},
      {"2024-03-07T00:00:00", mar7},
      {"2024-03-07", mar7},
      {"3/7/2024 12:00:00 AM", mar7},
      {"3/7/2024 1:30:00 PM", mar7 + 13 * 3600 + 30 * 60},
      {"07/03/2024 00:00:00", mar7},                                       // day first without AM/PM
      {"3/25/2024 00:00:00", game::DaysFromCivil({2024, 3, 25}) * 86400},  // only month first is a date
      {"07.03.2024 00:00:00", mar7},
      {"2024/03/07 0:00:00", mar7},
      {"2024-02-30 00:00:00", std::nullopt},
      {"13/13/2024", std::nullopt},
      {"", std::nullopt},
      {"2024-03-07 25:00:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(game::ParseDateText(c.text), c.expected) << c.text;
  EXPECT_EQ(game::ParseDateText(game::FormatDateText({1999, 12, 31})),
            game::DaysFromCivil({1999, 12, 31}) * 86400);
}

// A full disk once showed a fresh game (level 1, no coins) and said nothing. Now the stored
// progress shows, the player is told once that it cannot be saved, and it saves once there is room.
TEST_F(DataLoadTest, AFullDiskShowsTheStoredProgressSaysSoOnceAndSavesWhenItCan) {
  testsupport::SmallDisk disk;
  // The small disk cannot be mounted on each machine, so the test is skipped there instead of
  // failing.
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const auto file = disk.Path() / "prefs.sqlite";
  ASSERT_TRUE(Prefs::Open(file));
  // The record is written and the store closed while there is still room, so the progress is on
  // the disk before it fills up.
  StoreRecord(RecordAtLevel(2));
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  disk.Fill();
  struct NoticeUI : StubUI {
    std::vector<game::Notice> notices;
    void ShowNotice(game::Notice cause) override { notices.push_back(cause); }
  };
  engine::LogCapture log;
  Prefs::Open(file);
  DataController* dc = Load();
  // The UI appears after the load has already met the full disk, so the notice has to wait for it;
  // the frames give it time to be delivered.
  auto* ui = AddPersistent<NoticeUI>("UI");
  Frames(3);
  EXPECT_EQ(dc->Data.LevelIndex, 2) << log.Text();
  EXPECT_EQ(ui->notices, std::vector<game::Notice>{game::Notice::CannotSave});
  dc->Data.Coin = 40;  // a win meanwhile
  // This save meets the full disk as well, yet the count below must stay at one.
  dc->SaveData();
  Frames(3);
  EXPECT_EQ(ui->notices.size(), 1u) << "said once";
  disk.Free();
  dc->Data.Coin = 45;
  dc->SaveData();
  // No reopening is needed: the first save after space is freed makes the store able to save
  // again.
  EXPECT_TRUE(Prefs::Store().CanSave()) << log.Text();
  Prefs::Close();
  engine::PrefStore again;
  // Reading through a separate store proves that the values reached the file. The coins are 45,
  // the last value set, and the level is still the one stored before the disk filled.
  again.OpenReadOnly(file);
  game::GameData stored;
  engine::FromJson(again.GetString("com.pelk.game.gamedata"), stored);
  EXPECT_EQ(stored.LevelIndex, 2);
  EXPECT_EQ(stored.Coin, 45);
}

}  // namespace
}  // namespace gametest
