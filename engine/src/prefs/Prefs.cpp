#include "engine/prefs/Prefs.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

// A store this large is not one the game wrote (its rows are a few kilobytes).
constexpr std::uint64_t kMaxStoreBytes = std::uint64_t{64} << 20;

// Column `type` of the prefs table.
enum : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

std::string Quote(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

std::string ErrorText(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

bool IsCorruptionCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One prepared statement, finalized on scope exit.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK; }
  int PrepareCode() const { return rc_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string ColumnBytes(sqlite3_stmt* s, int col) {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(s, col));
  const int n = sqlite3_column_bytes(s, col);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// Outcome of trying to use a file: usable, damaged (move it aside), or unusable for another reason
// (permissions, busy, I/O) which must not destroy the file.
enum class OpenOutcome { Ok, Corrupt, Unusable };
struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Ok;
  std::string reason;
};

OpenResult Fail(int rc, std::string reason) {
  return {IsCorruptionCode(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable, std::move(reason)};
}

// Runs a statement that returns at most one interesting text row; `row` receives column 0.
int RunForText(sqlite3* db, const char* sql, std::string* row) {
  Statement st(db, sql);
  if (!st.Ok()) return st.PrepareCode();
  int rc = sqlite3_step(st.Get());
  if (rc == SQLITE_ROW) {
    if (row) *row = ColumnBytes(st.Get(), 0);
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames a damaged file (and its journal files) out of the way. Returns the new name, or nullopt
// with `error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  fs::path aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A stale WAL next to a fresh database would be replayed into it, so it moves along too.
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path side = file.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
  }
  fs::remove(file.string() + "-shm", ec);
  return aside;
}

// "file:" URI of a path, every byte outside the plain ones escaped.
std::string FileUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// The store is one of the game's own files: a link in its place (to a foreign database, say), a
// folder, a FIFO or a device is refused before SQLite sees it, and so is a file too large to be ours.
bool RefusedFile(const std::filesystem::path& file, std::string& why) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return false;  // missing: created
  if (S_ISLNK(st.st_mode))
    why = "is a link; the game keeps its progress only in a file of its own";
  else if (S_ISDIR(st.st_mode))
    why = "is a folder, not a file";
  else if (!S_ISREG(st.st_mode))
    why = "is not a regular file";
  else if (static_cast<std::uint64_t>(st.st_size) > kMaxStoreBytes)
    why = "is larger than " + std::to_string(kMaxStoreBytes) + " bytes";
  else
    return false;
  return true;
}

}  // namespace

struct PrefStore::Db {
  sqlite3* handle = nullptr;
  ~Db() {
    if (handle) sqlite3_close_v2(handle);
  }
};

namespace {

// A row whose type or value does not make sense: its key, its stored bytes and what is wrong.
struct BadRow {
  std::string key, bytes, problem;
};

// Opens `file`, checks it is a healthy preference database and reads every row into `values`.
// Rows that do not make sense are left out of `values` and listed in `badRows`.
// `readOnly` in: open without ever writing; out: the file could only be opened for reading.
// `immutable`: read the file as it lies, without the shared-memory index a WAL journal needs (which
// cannot be made on a full disk or in a read-only folder); only right when no WAL is left beside it.
template <class Map>
OpenResult LoadFile(const std::filesystem::path& file, sqlite3*& out, Map& values,
                    std::vector<BadRow>& badRows, bool& readOnly, bool immutable = false) {
  sqlite3* db = nullptr;
  const std::string name = immutable ? FileUri(file) + "?immutable=1" : file.string();
  int rc = sqlite3_open_v2(name.c_str(), &db,
                           (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                               SQLITE_OPEN_NOFOLLOW | (immutable ? SQLITE_OPEN_URI : 0),
                           nullptr);
  auto fail = [&](int code, std::string why) {
    OpenResult r = Fail(code, std::move(why));
    sqlite3_close_v2(db);
    return r;
  };
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // A file the system lets us only read still holds the player's progress: read it, write nothing.
  if (sqlite3_db_readonly(db, "main") == 1) readOnly = true;

  // The first read also replays a WAL left by a process that was killed.
  std::string check;
  rc = RunForText(db, "PRAGMA integrity_check", &check);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db));
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + check);

  // Schema, checked before anything is written so a file that is not ours is moved aside as it
  // was: a fresh file gets the table, an existing one must have it with exactly our columns.
  bool hasTables = false;
  bool hasPrefs = false;
  {
    Statement st(db, "SELECT name FROM sqlite_schema WHERE type='table'");
    if (!st.Ok()) return fail(st.PrepareCode(), ErrorText(db));
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
      hasTables = true;
      if (ColumnBytes(st.Get(), 0) == "prefs") hasPrefs = true;
    }
    if (rc != SQLITE_DONE) return fail(rc, ErrorText(db));
  }
  if (hasTables && !hasPrefs) {
    return fail(SQLITE_NOTADB, "a database without a prefs table");
  }
  if (hasPrefs) {
    std::vector<std::string> columns;
    Statement st(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    if (!st.Ok()) return fail(st.PrepareCode(), ErrorText(db));
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) columns.push_back(ColumnBytes(st.Get(), 0));
    if (rc != SQLITE_DONE) return fail(rc, ErrorText(db));
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
      return fail(SQLITE_NOTADB, "prefs table has unexpected columns");
    }
  }

  if (!readOnly) {
    std::string mode;
    rc = RunForText(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db));
    if (mode != "wal") {
      LogInfo("prefs: " + Quote(file) + " cannot use a WAL journal here, using '" + mode + "'");
    }
    rc = RunForText(db, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db));
  }

  if (!hasTables && readOnly) {
    out = db;  // an empty read-only file: nothing stored, nothing to read
    return {};
  }
  if (!hasTables) {
    rc = RunForText(db, kCreateTable, nullptr);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db));
  }

  Statement st(db, "SELECT key, type, value FROM prefs");
  if (!st.Ok()) return fail(st.PrepareCode(), ErrorText(db));
  while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
    sqlite3_stmt* s = st.Get();
    std::string key = ColumnBytes(s, 0);
    const int type = sqlite3_column_int(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    std::string problem;
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
      problem = "type is not a number";
    } else if (type == kTypeInt) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (storage != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
          v > std::numeric_limits<int>::max()) {
        problem = "int value out of range or not an integer";
      } else {
        values[key] = static_cast<int>(v);
      }
    } else if (type == kTypeFloat) {
      // SQLite keeps NaN as NULL.
      if (storage == SQLITE_NULL) {
        values[key] = std::numeric_limits<float>::quiet_NaN();
      } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
        values[key] = static_cast<float>(sqlite3_column_double(s, 2));
      } else {
        problem = "float value is not a number";
      }
    } else if (type == kTypeString) {
      if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
        values[key] = ColumnBytes(s, 2);
      } else {
        problem = "text value is not text";
      }
    } else {
      problem = "unknown type " + std::to_string(type);
    }
    if (!problem.empty()) badRows.push_back({key, ColumnBytes(s, 2), problem});
  }
  if (rc != SQLITE_DONE) {
    values.clear();
    return fail(rc, ErrorText(db));
  }
  out = db;
  return {};
}

}  // namespace

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

bool PrefStore::Open(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  return OpenLocked(file, false);
}

bool PrefStore::OpenReadOnly(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  return OpenLocked(file, true);
}

bool PrefStore::ReadOnly() const {
  std::lock_guard lock(mutex_);
  return readOnly_;
}

void PrefStore::Close() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

std::filesystem::path PrefStore::File() const {
  std::lock_guard lock(mutex_);
  return file_;
}

bool PrefStore::OpenLocked(const std::filesystem::path& file, bool readOnly) {
  CloseLocked();
  std::string refused;
  if (RefusedFile(file, refused)) {
    LogError("prefs: " + Quote(file) + " " + refused + "; left alone, keeping preferences in memory only");
    saveFailed_ = true;  // nothing reaches a file: the player is told
    return false;
  }
  std::error_code ec;
  if (!readOnly && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

  std::vector<BadRow> badRows;
  sqlite3* handle = nullptr;
  const bool askedReadOnly = readOnly;
  OpenResult r = LoadFile(file, handle, values_, badRows, readOnly);
  if (r.outcome == OpenOutcome::Unusable && !askedReadOnly) {
    // A full disk or a read-only folder: the stored progress is still read, and saving is tried
    // again with every Save until the file can be written.
    const std::string why = r.reason;
    values_.clear();
    badRows.clear();
    readOnly = true;
    r = LoadFile(file, handle, values_, badRows, readOnly);
    // Without room for the WAL's index even that fails; with no journal content beside it (none, or
    // the empty one the first try left) the file alone holds everything stored.
    std::error_code walError;
    const auto walBytes = std::filesystem::file_size(file.string() + "-wal", walError);
    if (r.outcome != OpenOutcome::Ok && (walError || walBytes == 0)) {
      values_.clear();
      badRows.clear();
      r = LoadFile(file, handle, values_, badRows, readOnly, /*immutable=*/true);
    }
    retryFile_ = file;
    if (r.outcome == OpenOutcome::Ok) {
      db_ = std::make_unique<Db>();
      db_->handle = handle;
      file_ = file;
      readOnly_ = true;
      LogError("prefs: " + Quote(file) + " cannot be written (" + why +
               "); the stored progress is used, and saving resumes once the file can be written");
      return false;
    }
    values_.clear();
    LogError("prefs: cannot open " + Quote(file) + " (" + why +
             "); keeping preferences in memory until the file can be written");
    return false;
  }
  bool clean = true;
  if (r.outcome == OpenOutcome::Corrupt && readOnly) {
    // A damaged file we may not move aside: keep it untouched and run in memory.
    values_.clear();
    LogError("prefs: " + Quote(file) + " is damaged (" + r.reason +
             ") and read-only; keeping preferences in memory only");
    return false;
  }
  if (r.outcome == OpenOutcome::Corrupt) {
    clean = false;
    values_.clear();
    badRows.clear();
    std::string moveError;
    const auto aside = MoveAside(file, moveError);
    if (!aside) {
      LogError("prefs: " + Quote(file) + " is damaged (" + r.reason + ") and could not be moved aside (" +
               moveError + "); keeping preferences in memory only");
      return false;
    }
    LogError("prefs: " + Quote(file) + " is damaged (" + r.reason + "); moved it to " + Quote(*aside) +
             " and started with empty preferences");
    r = LoadFile(file, handle, values_, badRows, readOnly);
  }
  if (r.outcome != OpenOutcome::Ok) {
    values_.clear();
    LogError("prefs: cannot open " + Quote(file) + " (" + r.reason + "); keeping preferences in memory only");
    return false;
  }
  // A damaged row is not dropped: its stored bytes move to "<key>.unreadable" (".unreadable.2", ...
  // when taken) as text, and the damaged row itself goes with the next Save, in the same commit.
  std::string listed;
  for (size_t i = 0; i < badRows.size(); ++i) {
    const BadRow& bad = badRows[i];
    std::string aside = bad.key + ".unreadable";
    for (int n = 2; values_.count(aside) && n < 1000; ++n)
      aside = bad.key + ".unreadable." + std::to_string(n);
    values_[aside] = bad.bytes;
    MarkDirty(aside);
    MarkDirty(bad.key);
    if (i < 3) listed += (i ? "; '" : "'") + bad.key + "' (" + bad.problem + ") kept under '" + aside + "'";
  }
  if (!badRows.empty()) {
    LogError("prefs: " + Quote(file) + ": " + std::to_string(badRows.size()) +
             " unreadable row(s): " + listed + (badRows.size() > 3 ? "; ..." : ""));
  }
  db_ = std::make_unique<Db>();
  db_->handle = handle;
  file_ = file;
  readOnly_ = readOnly;
  if (readOnly && !askedReadOnly) {
    LogError("prefs: " + Quote(file) +
             " is read-only: the stored progress is used, and saving resumes once the file can be written");
    retryFile_ = file;
    clean = false;
  }
  return clean;
}

void PrefStore::CloseLocked() {
  if ((db_ && !readOnly_) || !retryFile_.empty()) SaveLocked();
  db_.reset();
  retryFile_.clear();
  saveFailed_ = false;
  file_.clear();
  readOnly_ = false;
  readOnlyLogged_ = false;
  values_.clear();
  dirty_.clear();
  wipe_ = false;
}

int PrefStore::GetInt(std::string_view key, int def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

void PrefStore::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
  MarkDirty(key);
}

void PrefStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
  MarkDirty(key);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::string(value));
  MarkDirty(key);
}

bool PrefStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PrefStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key);
}

void PrefStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  dirty_.clear();
  wipe_ = true;
}

bool PrefStore::Save() {
  std::lock_guard lock(mutex_);
  return SaveLocked();
}

bool PrefStore::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return wipe_ || !dirty_.empty();
}

bool PrefStore::ReopenWritableLocked() {
  std::map<std::string, Value, std::less<>> stored;
  std::vector<BadRow> badRows;
  sqlite3* handle = nullptr;
  bool readOnly = false;
  std::error_code ec;
  if (retryFile_.has_parent_path()) std::filesystem::create_directories(retryFile_.parent_path(), ec);
  std::string refused;
  if (RefusedFile(retryFile_, refused)) return false;
  // The read-only connection goes first: SQLite shares one index per file within a process, and
  // one opened read-only would keep the new connection from writing. Reads come from memory.
  db_.reset();
  const OpenResult r = LoadFile(retryFile_, handle, stored, badRows, readOnly);
  if (r.outcome != OpenOutcome::Ok || readOnly) {
    if (handle) sqlite3_close_v2(handle);
    return false;
  }
  // What the file holds and memory does not (nothing could be read at the start) comes back; every
  // change made meanwhile wins.
  if (!wipe_)
    for (auto& [key, value] : stored)
      if (!dirty_.count(key)) values_.try_emplace(key, std::move(value));
  db_ = std::make_unique<Db>();
  db_->handle = handle;
  file_ = retryFile_;
  retryFile_.clear();
  readOnly_ = false;
  readOnlyLogged_ = false;
  LogInfo("prefs: " + Quote(file_) + " can be written again; saving resumes");
  return true;
}

bool PrefStore::CanSave() const {
  std::lock_guard lock(mutex_);
  return !readOnly_ && retryFile_.empty() && !saveFailed_;
}

bool PrefStore::SaveLocked() {
  if (!retryFile_.empty() && (wipe_ || !dirty_.empty()) && !ReopenWritableLocked()) {
    if (!readOnlyLogged_)
      LogError("prefs: cannot save " + Quote(retryFile_) + " yet: it cannot be written; changes stay in memory");
    readOnlyLogged_ = true;
    saveFailed_ = true;
    return false;
  }
  if (!db_) return true;
  if (!wipe_ && dirty_.empty()) return true;
  if (readOnly_) {
    if (!readOnlyLogged_)
      LogError("prefs: cannot save " + Quote(file_) + ": it is read-only; changes stay in memory");
    readOnlyLogged_ = true;
    return false;
  }
  sqlite3* db = db_->handle;

  auto run = [&]() -> bool {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (wipe_ && sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    Statement put(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    Statement del(db, "DELETE FROM prefs WHERE key = ?1");
    if (!put.Ok() || !del.Ok()) return false;
    for (const std::string& key : dirty_) {
      auto it = values_.find(key);
      sqlite3_stmt* s = it == values_.end() ? del.Get() : put.Get();
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (it != values_.end()) {
        const Value& v = it->second;
        if (const int* i = std::get_if<int>(&v)) {
          sqlite3_bind_int(s, 2, kTypeInt);
          sqlite3_bind_int64(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
          sqlite3_bind_int(s, 2, kTypeFloat);
          sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
          const std::string& t = std::get<std::string>(v);
          sqlite3_bind_int(s, 2, kTypeString);
          sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
      }
      if (sqlite3_step(s) != SQLITE_DONE) return false;
    }
    sqlite3_reset(put.Get());
    sqlite3_reset(del.Get());
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  };

  if (!run()) {
    const std::string why = ErrorText(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    LogError("prefs: saving " + Quote(file_) + " failed (" + why + "); changes stay pending");
    saveFailed_ = true;
    return false;
  }
  dirty_.clear();
  wipe_ = false;
  saveFailed_ = false;
#ifdef __EMSCRIPTEN__
  // In the browser the file is in memory, mirrored to the page's storage: the page copies it now.
  EM_ASM({
    if (Module.skyhookPersist) Module.skyhookPersist();
  });
#endif
  return true;
}

namespace {
// Never destroyed: a save during static destruction could log after the log itself is gone.
PrefStore*& GlobalStore() {
  static PrefStore* store = new PrefStore();
  return store;
}
}  // namespace

PrefStore& Prefs::Store() {
  return *GlobalStore();
}

void Prefs::ResetForTests() {
  delete GlobalStore();
  GlobalStore() = new PrefStore();
}

}  // namespace engine
