#pragma once
// The game's key-value preference store: small typed values (int, float, text) under string keys,
// kept in one SQLite file in the player's data folder.
//
// Contracts:
// - Reads always come from memory; a Set is visible to the next Get at once. Nothing reaches the
//   file until Save(), which commits every change since the last Save in one transaction and is
//   durable when it returns true. A crash or kill at any moment leaves the file holding exactly
//   the state of one completed Save (the last one, or the one before if the kill hit mid-commit).
// - Values are typed. Reading a key as another type than it was set with gives the default, like
//   reading a missing key. Setting a key with another type replaces the old value and its type.
// - Keys are any text (empty included), values any text including embedded NULs. Floats come
//   back bit for bit (infinities included); a NaN comes back as a NaN.
// - One process owns a file at a time: two stores open on the same file overwrite each other.
// - Bad files never abort: an unreadable or damaged file is renamed to
//   "<file>.corrupt-<yyyymmdd-hhmmss>" with one LogError line and the store starts empty. A file
//   that cannot be opened at all (missing permission, busy) is left alone and the store runs in
//   memory only, also with one LogError line. A file that may only be read is read and never
//   written (see OpenReadOnly). A row whose type or value is damaged is kept aside as text under
//   "<key>.unreadable" (one LogError line for all of them), never silently dropped.
// - All members are safe to call from any thread; Save() blocks other calls while it writes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefStore {
 public:
  // A fresh, empty store in memory only (Save() has nothing to write).
  PrefStore();
  // Saves pending changes if a file is open.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Closes the current file (saving it first), then loads `file`, creating it and its folder if
  // missing. Whatever was in memory before is replaced by the file's contents. Returns false when
  // the file could not be used as it was (moved aside as corrupt, or not openable); the store is
  // usable either way.
  bool Open(const std::filesystem::path& file);
  // Loads `file` without ever writing to it (also what Open does, with one error line, when the
  // system lets us only read the file): every Get works, Save() keeps changes in memory and
  // returns false, logging once.
  bool OpenReadOnly(const std::filesystem::path& file);
  bool ReadOnly() const;
  // False while changes cannot reach the file: it is held read-only, or could not be opened for
  // writing (a full disk, a read-only folder; each Save tries again and saving resumes once it
  // works), or the last Save failed. The game tells the player once.
  bool CanSave() const;
  // Saves pending changes, closes the file and leaves an empty in-memory store.
  void Close();
  // Path of the backing file; empty while in memory only.
  std::filesystem::path File() const;

  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every change since the last Save in one transaction (WAL journal, synchronous=FULL).
  // Returns true once the changes are durable, or when there is no file. On failure logs one
  // line, keeps the changes pending for the next Save, and returns false.
  bool Save();
  // True while there are changes Save() has not committed yet.
  bool HasUnsavedChanges() const;

 private:
  using Value = std::variant<int, float, std::string>;
  struct Db;

  bool OpenLocked(const std::filesystem::path& file, bool readOnly);
  void CloseLocked();
  bool SaveLocked();
  bool ReopenWritableLocked();
  void MarkDirty(std::string_view key);

  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last Save
  bool wipe_ = false;                         // DeleteAll since the last Save
  std::unique_ptr<Db> db_;
  std::filesystem::path file_;
  bool readOnly_ = false;
  bool readOnlyLogged_ = false;
  std::filesystem::path retryFile_;  // the file to open for writing at the next Save
  bool saveFailed_ = false;
};

// The game's global preference store. Before any Open (and after Close) it is an in-memory store,
// so code and tests can use it without a file. It is never destroyed and nothing is saved at
// process exit: the game calls Save() when progress matters and when it goes to the background,
// and Close() when it quits.
class Prefs {
 public:
  static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static std::string GetString(std::string_view key, std::string_view def = {}) {
    return Store().GetString(key, def);
  }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }

  // See PrefStore::Open / PrefStore::Close.
  static bool Open(const std::filesystem::path& file) { return Store().Open(file); }
  static void Close() { Store().Close(); }
  static PrefStore& Store();
  // Replaces the global store with a fresh in-memory one (the old one saves its file if it had one).
  static void ResetForTests();
};

}  // namespace engine
