/*
 * Exercises a key-value store kept in an SQLite file, both through the process-wide Prefs
 * functions and through separate PrefStore objects. The usual path is to open, set values, save or
 * let the store go out of scope, then reopen and compare, because only a reopen shows what reached
 * the disk. Other tests change the file behind the store's back with plain writes or raw SQL, then
 * check what Open returns, what was logged and which files are left in the folder. The Prefs
 * functions share one state across tests, so the fixture resets it on both sides of each test.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "PrefsTestDir.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for the later comparison. A file that cannot be opened gives
// an empty string rather than an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Truncating matters when a shorter text replaces a longer file: no old pages may remain behind
// the new bytes. The stream closes on return, so the next open sees the full content.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The iterator gives no fixed order, so callers should rely on the count, or on an element only
// when there is exactly one.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path());
  }
  return found;
}

// sqlite3_open creates a missing file, which is how the foreign-schema cases get theirs. A failed
// ASSERT returns from this helper only, so a caller that must stop has to check HasFailure()
// itself.
void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class PrefsTest : public ::testing::Test {
 protected:
  // Resetting here as well as in TearDown keeps a test independent of whatever used Prefs earlier
  // in the process. TearDown runs before dir_ is destroyed, so its reset happens while the folder
  // still exists.
  void SetUp() override { Prefs::ResetForTests(); }
  void TearDown() override { Prefs::ResetForTests(); }
  PrefsTestDir dir_;
  fs::path File() const { return dir_.path / "prefs.db"; }
};

// Nothing is opened after the reset, so this test runs purely in memory.
TEST_F(PrefsTest, TypedValuesAndDefaults) {
  EXPECT_EQ(Prefs::GetInt("missing"), 0);
  EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
  EXPECT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("missing", "none"), "none");

  Prefs::SetInt("coins", 42);
  Prefs::SetFloat("volume", 0.25f);
  Prefs::SetString("name", "Ada");
  EXPECT_EQ(Prefs::GetInt("coins"), 42);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Prefs::GetString("name"), "Ada");

  // Reading as another type gives the caller's default, not a conversion.
  EXPECT_EQ(Prefs::GetFloat("coins", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("coins", "def"), "def");
  EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
  EXPECT_EQ(Prefs::GetInt("name", -1), -1);

  // Setting with another type replaces value and type.
  Prefs::SetString("coins", "many");
  EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
  EXPECT_EQ(Prefs::GetString("coins"), "many");
  EXPECT_TRUE(Prefs::Save());  // nothing to write in memory, still a success
}

TEST_F(PrefsTest, HasDeleteAndDeleteAllSurviveReopen) {
  ASSERT_TRUE(Prefs::Open(File()));
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetInt("c", 3);
  ASSERT_TRUE(Prefs::Save());

  // The second deletion names a key that does not exist; it must be harmless and must not make the
  // following save fail.
  Prefs::DeleteKey("a");
  Prefs::DeleteKey("never-set");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(File()));
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);

  // DeleteAll then new keys in the same save: the wipe must come before the new rows.
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("b"));
  Prefs::SetInt("d", 4);
  // On disk b is still 2 here. Reading 20 after the reopen shows the new row outlived the wipe,
  // and the absence of c shows the wipe itself was written.
  Prefs::SetInt("b", 20);
  ASSERT_TRUE(Prefs::Save());
  EXPECT_FALSE(Prefs::Store().HasUnsavedChanges());
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(File()));
  EXPECT_FALSE(Prefs::HasKey("c"));
  EXPECT_EQ(Prefs::GetInt("d"), 4);
  EXPECT_EQ(Prefs::GetInt("b"), 20);
}

TEST_F(PrefsTest, AwkwardValuesPersistExactly) {
  // The explicit length 3 keeps the embedded NUL. Built from the pointer alone, the string would
  // end after "a" and the test would miss keys or values cut at a NUL.
  const std::string withNul("a\0b", 3);
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(File()));
    // The empty string is used as an ordinary key here, paired with the lowest int.
    store.SetInt("", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetString(withNul, withNul);
    store.SetString("utf8", "h\xC3\xA9llo \xF0\x9F\x98\x80");
    store.SetString("empty", "");
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("third", 1.0f / 3.0f);
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());
    store.SetInt("after-save", 5);  // saved by the destructor
  }
  LogCapture log;
  PrefStore store;
  ASSERT_TRUE(store.Open(File()));
  EXPECT_EQ(log.Errors(), 0) << log.Text();
  EXPECT_EQ(store.GetInt("", 1), INT_MIN);
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  EXPECT_EQ(store.GetString(withNul), withNul);
  EXPECT_EQ(store.GetString("utf8"), "h\xC3\xA9llo \xF0\x9F\x98\x80");
  EXPECT_TRUE(store.HasKey("empty"));
  // The default "x" tells a stored empty string from a missing key, which would also read as empty
  // without it.
  EXPECT_EQ(store.GetString("empty", "x"), "");
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN is unequal to itself, so an equality check could not pass even for a correct value.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetInt("after-save"), 5);
}

TEST_F(PrefsTest, OpenReplacesMemoryAndUnsavedChangesAreNotOnDisk) {
  Prefs::SetInt("memory-only", 1);
  ASSERT_TRUE(Prefs::Open(File()));
  EXPECT_FALSE(Prefs::HasKey("memory-only"));
  Prefs::SetInt("saved", 1);
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetInt("pending", 1);
  EXPECT_TRUE(Prefs::Store().HasUnsavedChanges());

  // A second reader sees only what was committed.
  PrefStore reader;
  // The shared store still has the file open with a change pending, so this also requires two
  // stores to be able to use one file at once.
  ASSERT_TRUE(reader.Open(File()));
  EXPECT_TRUE(reader.HasKey("saved"));
  EXPECT_FALSE(reader.HasKey("pending"));
}

// Each damaged file is moved aside (content intact), logged once by name, and replaced by a
// working empty store.
TEST_F(PrefsTest, DamagedFilesAreMovedAsideAndReplaced) {
  // damage gets a path where no file exists yet and must leave a complete, closed file there.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"not a database", [](const fs::path& f) { WriteFile(f, "coins=12\nname=Ada\n"); }},
      {"sqlite header then junk",
       [](const fs::path& f) {
         // The length 16 includes the NUL that ends SQLite's header string. With 4080 filler bytes
         // the file is 4096 bytes long, so it starts like a database but fails once more than the
         // signature is examined.
         WriteFile(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
       }},
      {"foreign database",
       [](const fs::path& f) { Exec(f, "CREATE TABLE scores(id INTEGER, points INTEGER)"); }},
      {"prefs table with other columns",
       [](const fs::path& f) { Exec(f, "CREATE TABLE prefs(k TEXT, v TEXT)"); }},
      {"damaged page",
       [](const fs::path& f) {
         {
           PrefStore s;
           ASSERT_TRUE(s.Open(f));
           // 500 values of 40 characters are 20000 bytes before keys and overhead, enough to pass
           // the three-page size check below. The destructor saves them at the end of this block,
           // before the file is read.
           for (int i = 0; i < 500; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'v'));
         }
         std::string bytes = ReadFile(f);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Only bytes 4096 to 4295 change. The database header at the start of the file stays
         // valid, so the damage shows up only when later content is read.
         for (size_t i = 4096; i < 4096 + 200; ++i) bytes[i] = '\xff';  // second page's header
         WriteFile(f, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsTestDir dir;
    const fs::path file = dir.path / "prefs.db";
    c.damage(file);
    // A failed ASSERT inside damage leaves only the lambda or Exec, so without this check the loop
    // would go on with a half-made file.
    if (HasFailure()) return;
    const std::string original = ReadFile(file);

    LogCapture log;
    PrefStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains(file.string())) << log.Text();
    const auto aside = AsideFiles(dir.path);
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps the raw file bytes out of the failure output.
    EXPECT_TRUE(ReadFile(aside[0]) == original) << "moved-aside file differs from the damaged one";
    EXPECT_TRUE(log.Contains(aside[0].string())) << log.Text();

    EXPECT_FALSE(store.HasKey("key1"));
    // Open returned false, yet the store is attached to the original path and can save there.
    // False means the old content was not used, not that the store is unusable.
    EXPECT_EQ(store.File(), file);
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    store.Close();
    // The error from the first Open must not count against the reopen, which has to be silent.
    log.Clear();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("fresh"), 1);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
  }
}

TEST_F(PrefsTest, BadRowsAreKeptAsideNotTheWholeFile) {
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(File()));
    s.SetInt("good", 1);
  }
  // Three ways for a row to be unreadable: 99999999999 is above INT_MAX (2147483647), 'seven' is
  // text in a row whose type is 0, and 9 is a type the store does not accept. The scope above has
  // closed the store, so the rows are on disk before the next Open.
  Exec(File(),
       "INSERT INTO prefs VALUES('huge', 0, 99999999999);"
       "INSERT INTO prefs VALUES('int-as-text', 0, 'seven');"
       "INSERT INTO prefs VALUES('odd-type', 9, 1)");
  LogCapture log;
  PrefStore store;
  // Unlike a damaged file, bad rows still let Open succeed, and one log line covers all three.
  EXPECT_TRUE(store.Open(File()));
  EXPECT_EQ(log.Errors(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("3 unreadable row(s)")) << log.Text();
  EXPECT_EQ(store.GetInt("good"), 1);
  EXPECT_FALSE(store.HasKey("huge"));
  EXPECT_TRUE(AsideFiles(dir_.path).empty());
  // The stored bytes wait under "<key>.unreadable" and the damaged rows go, in one commit.
  EXPECT_EQ(store.GetString("huge.unreadable"), "99999999999");
  EXPECT_EQ(store.GetString("int-as-text.unreadable"), "seven");
  EXPECT_EQ(store.GetString("odd-type.unreadable"), "1");
  ASSERT_TRUE(store.Save());
  store.Close();
  log.Clear();
  ASSERT_TRUE(store.Open(File()));
  // A silent second open shows that the bad rows themselves are gone; otherwise they would be
  // reported again.
  EXPECT_EQ(log.Errors(), 0) << log.Text();
  EXPECT_EQ(store.GetString("int-as-text.unreadable"), "seven");
}

// A record row whose type was damaged keeps its text: the next write of the key does not lose it.
TEST_F(PrefsTest, ADamagedRecordRowSurvivesTheNextSaveOfItsKey) {
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(File()));
    s.SetString("record", R"({"LevelIndex":9})");
    // Takes the first name a rescued value would use. The damaged text must then go to
    // "record.unreadable.2" and leave "older" as it is.
    s.SetString("record.unreadable", "older");
  }
  Exec(File(), "UPDATE prefs SET type = 7 WHERE key = 'record'");
  LogCapture log;
  PrefStore store;
  store.Open(File());
  EXPECT_FALSE(store.HasKey("record"));
  store.SetString("record", R"({"LevelIndex":0})");
  ASSERT_TRUE(store.Save());
  store.Close();
  ASSERT_TRUE(store.Open(File()));
  EXPECT_EQ(store.GetString("record.unreadable.2"), R"({"LevelIndex":9})");
  EXPECT_EQ(store.GetString("record.unreadable"), "older");
  EXPECT_EQ(store.GetString("record"), R"({"LevelIndex":0})");
}

// A path that cannot be a database (here a folder) must not be moved or deleted.
TEST_F(PrefsTest, UnopenablePathRunsInMemoryAndLeavesItAlone) {
  const fs::path folder = dir_.path / "taken";
  fs::create_directories(folder);
  WriteFile(folder / "keep.txt", "x");
  LogCapture log;
  EXPECT_FALSE(Prefs::Open(folder));
  EXPECT_EQ(log.Errors(), 1) << log.Text();
  EXPECT_TRUE(log.Contains(folder.string()));
  EXPECT_TRUE(fs::exists(folder / "keep.txt"));
  EXPECT_TRUE(AsideFiles(dir_.path).empty());
  // The empty path shows that the store is attached to no file, which is why the Save below can
  // succeed without writing anything.
  EXPECT_TRUE(Prefs::Store().File().empty());
  Prefs::SetInt("still", 3);
  EXPECT_EQ(Prefs::GetInt("still"), 3);
  EXPECT_TRUE(Prefs::Save());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A store that can only be read still gives the player's progress; saving says it cannot.
TEST(PrefsReadOnly, AReadOnlyStoreIsReadAndNeverWritten) {
  // The process id keeps parallel runs apart, and the removal clears leftovers from an earlier
  // process with the same id.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skyhook-prefs-ro-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto file = dir / "prefs.sqlite";
  {
    PrefStore s;
    // The folder was just removed and is not created here, so Open has to create it along with the
    // file.
    ASSERT_TRUE(s.Open(file));
    s.SetString("record", R"({"LevelIndex":9,"Coin":40})");
    ASSERT_TRUE(s.Save());
  }
  const auto before = std::filesystem::last_write_time(file);
  // Shared by both ways of becoming read-only. It expects an opened store, closes it itself, and
  // compares the file time afterwards so that a write during Close would be noticed too.
  auto check = [&](PrefStore& store, LogCapture& log) {
    EXPECT_TRUE(store.ReadOnly());
    EXPECT_EQ(store.GetString("record"), R"({"LevelIndex":9,"Coin":40})");
    store.SetString("record", "{}");
    EXPECT_EQ(store.GetString("record"), "{}") << "play goes on in memory";
    EXPECT_FALSE(store.Save());
    // The second failure must add no log line; the first block below checks this by expecting
    // exactly one error in total.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("cannot save")) << log.Text();
    store.Close();
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
  };
  {
    LogCapture log;
    PrefStore store;
    store.OpenReadOnly(file);
    check(store, log);
    EXPECT_EQ(log.Errors(), 1) << "one line for the failed saves: " << log.Text();
  }
  if (::geteuid() != 0) {  // root may write any file, so only others see a read-only file
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    LogCapture log;
    PrefStore store;
    // False again does not mean the data is lost: check() goes on to read the stored record from
    // this store.
    EXPECT_FALSE(store.Open(file));
    EXPECT_TRUE(log.Contains("is read-only: the stored progress is used")) << log.Text();
    check(store, log);
    // Write permission has to return before the last block, which expects an ordinary Open to
    // succeed.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  {
    // A new store reads the original record, so the "{}" set in memory by check() never reached
    // the file.
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetString("record"), R"({"LevelIndex":9,"Coin":40})");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
