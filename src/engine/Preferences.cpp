#include "engine/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine::Preferences {
namespace {

namespace fs = std::filesystem;

enum class Kind { Int = 0, Float = 1, String = 2 };
using Value = std::variant<int64_t, double, std::string>;  // index == Kind
using Values = std::map<std::string, Value, std::less<>>;

constexpr int kBackups = 3;  // prefs.sqlite.1 (newest) to .3

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLITE_OK when SQLite's quick check says "ok", SQLITE_CORRUPT when it finds a fault.
int QuickCheck(sqlite3* db) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      rc = verdict && std::string_view(verdict) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
  }
  sqlite3_finalize(check);
  return rc;
}

// Every row of the prefs table (none when the table does not exist yet).
int ReadAll(sqlite3* db, Values& out) {
  sqlite3_stmt* read = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &read,
                              nullptr);
  const bool hasTable = rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW;
  sqlite3_finalize(read);
  read = nullptr;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  if (!hasTable) return SQLITE_OK;
  rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &read, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
    if (!key) continue;
    switch (static_cast<Kind>(sqlite3_column_int(read, 1))) {
      case Kind::Int: out[key] = static_cast<int64_t>(sqlite3_column_int64(read, 2)); break;
      case Kind::Float: out[key] = sqlite3_column_double(read, 2); break;
      case Kind::String: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 2));
        out[key] = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(read, 2))) : std::string();
        break;
      }
      default: break;  // a kind this build does not know reads as missing
    }
  }
  sqlite3_finalize(read);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "file:" URI of a path, with the characters a URI gives meaning to escaped.
std::string FileUri(const fs::path& file, std::string_view query) {
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + std::string(query);
}

// Reads a store without writing anything next to it: a folder that cannot be written may not
// take SQLite's shared-memory file, so an immutable read is the last resort.
int ReadWithoutWriting(const fs::path& file, Values& out) {
  int rc = SQLITE_CANTOPEN;
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(FileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) rc = QuickCheck(db);
    Values values;
    if (rc == SQLITE_OK) rc = ReadAll(db, values);
    sqlite3_close(db);
    if (rc == SQLITE_OK) {
      out = std::move(values);
      return rc;
    }
    if (IsDamage(rc)) return rc;
  }
  return rc;
}

class Store {
 public:
  ~Store() { CloseDb(); }

  bool Open(const fs::path& path) {
    Close();
    m_path = path;
    m_opened = true;
    Load();
    return m_db != nullptr;
  }

  void Close() {
    if (!m_opened) return;
    m_undo.clear();  // what an open transaction wrote is kept
    Flush();
    if (!m_unsaved.empty()) {
      Log::Error("preferences: closing with {} values that could not be saved to {}", m_unsaved.size(), m_path.string());
    }
    CloseDb();
    m_values.clear();
    m_unsaved.clear();
    m_path.clear();
    m_opened = m_neverWrite = m_failing = false;
    m_frames = 0;
  }

  fs::path Path() const { return m_db ? m_path : fs::path(); }

  const Value* Find(std::string_view key) {
    Ready();
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
  }

  void Set(const std::string& key, Value value) {
    Ready();
    Remember(key);
    m_values[key] = std::move(value);
    Changed(key);
  }

  void Delete(const std::string& key) {
    Ready();
    Remember(key);
    if (m_values.erase(key) > 0) Changed(key);
  }

  void DeleteAll() {
    Ready();
    for (const auto& [key, value] : m_values) {
      Remember(key);
      m_unsaved.insert(key);
    }
    m_values.clear();
    if (m_db) Flush();
  }

  // A file that cannot be opened for writing fails before anything is written to it.
  bool SavingFails() const { return m_opened && (!m_db || (m_failing && !m_unsaved.empty())); }

  bool RetryWrites() {
    if (!m_opened || m_neverWrite) return !SavingFails();
    if (!m_db) Reopen();
    return Flush();
  }

  void Pump() {
    if (++m_frames % RetryFrames == 0 && SavingFails()) RetryWrites();
  }

  // Transactions nest; each level keeps the values its keys held before it first wrote them.
  void Begin() {
    Ready();
    m_undo.emplace_back();
  }

  void Commit() {
    if (m_undo.empty()) return;
    Undo inner = std::move(m_undo.back());
    m_undo.pop_back();
    if (!m_undo.empty()) {
      for (auto& [key, before] : inner) m_undo.back().try_emplace(key, std::move(before));
      return;
    }
    if (m_db) Flush();
  }

  void Rollback() {
    if (m_undo.empty()) return;
    Undo inner = std::move(m_undo.back());
    m_undo.pop_back();
    for (auto& [key, before] : inner) {
      if (before) m_values[key] = std::move(*before);
      else m_values.erase(key);
      // Left unsaved: the file may hold what the key held before, or still wait for it.
    }
    if (m_undo.empty() && m_db) Flush();
  }

 private:
  void Ready() {
    if (!m_opened) Open(Paths::DataDir() / "prefs.sqlite");
  }

  // Inside a transaction: what `key` held before the innermost one first wrote it.
  void Remember(const std::string& key) {
    if (m_undo.empty()) return;
    auto it = m_values.find(key);
    m_undo.back().try_emplace(key, it == m_values.end() ? std::nullopt : std::optional<Value>(it->second));
  }

  void Changed(const std::string& key) {
    m_unsaved.insert(key);
    // While the file cannot be opened, only the retries touch it.
    if (m_db) Flush();
  }

  void Load() {
    int rc = OpenWritable();
    if (rc == SQLITE_OK) rc = ReadAll(m_db, m_values);
    if (rc == SQLITE_OK) {
      RotateBackups();
      return;
    }
    if (m_db) m_lastError = sqlite3_errmsg(m_db);
    CloseDb();
    if (IsDamage(rc)) {
      Repair(m_values, /*sessionKnown=*/false);
      return;
    }
    Log::Error("preferences: cannot write {} ({}); changes are kept in memory until it can be written",
               m_path.string(), m_lastError);
    std::error_code ec;
    if (!fs::exists(m_path, ec)) return;  // nothing stored yet
    rc = ReadWithoutWriting(m_path, m_values);
    if (rc == SQLITE_OK) return;
    if (LoadNewestBackup(m_values)) return;
    // What the file holds is unknown: writing into it could only put defaults over the
    // player's progress.
    m_neverWrite = true;
    Log::Error("preferences: {} cannot be read ({}); nothing will be written to it this session", m_path.string(),
               sqlite3_errstr(rc));
  }

  // After a failed open or a write that found damage: back to the file, repairing it first.
  void Reopen() {
    Values stored;
    int rc = OpenWritable();
    if (rc == SQLITE_OK) rc = ReadAll(m_db, stored);
    if (rc == SQLITE_OK) return;
    if (m_db) m_lastError = sqlite3_errmsg(m_db);
    CloseDb();
    if (!IsDamage(rc)) return;
    Values restored;
    Repair(restored, /*sessionKnown=*/true);
    // The restored file is older than this session: write all of memory over it.
    for (const auto& [key, value] : restored) m_unsaved.insert(key);
    for (const auto& [key, value] : m_values) m_unsaved.insert(key);
  }

  // The file is damaged: it is set aside (never deleted) and the newest sound backup takes its
  // place; `values` receives what the store holds afterwards. `sessionKnown`: memory already
  // holds the session's values, so a file that cannot be replaced costs nothing but waiting.
  void Repair(Values& values, bool sessionKnown) {
    Log::Error("preferences: {} is damaged ({}); restoring the newest sound backup", m_path.string(), m_lastError);
    const fs::path aside = WithSuffix(m_path, ".damaged");
    std::error_code ec;
    fs::rename(m_path, aside, ec);
    if (ec) {
      Log::Error("preferences: cannot set {} aside ({}); changes are kept in memory", m_path.string(), ec.message());
      if (!sessionKnown && !LoadNewestBackup(values)) m_neverWrite = true;
      return;
    }
    fs::rename(WithSuffix(m_path, "-wal"), WithSuffix(aside, "-wal"), ec);
    fs::remove(WithSuffix(m_path, "-shm"), ec);
    for (int i = 1; i <= kBackups; ++i) {
      const fs::path backup = WithSuffix(m_path, "." + std::to_string(i));
      Values probe;
      if (!fs::exists(backup, ec) || ReadWithoutWriting(backup, probe) != SQLITE_OK) continue;
      const fs::path temp = WithSuffix(m_path, ".tmp");
      fs::copy_file(backup, temp, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::rename(temp, m_path, ec);
      if (ec) continue;
      Log::Info("preferences: restored {} from {}", m_path.string(), backup.string());
      break;
    }
    if (!fs::exists(m_path, ec)) {
      Log::Error("preferences: no sound backup of {}; starting afresh, the damaged file is kept as {}",
                 m_path.string(), aside.string());
    }
    int rc = OpenWritable();
    if (rc == SQLITE_OK) rc = ReadAll(m_db, values);
    if (rc != SQLITE_OK) CloseDb();
  }

  bool LoadNewestBackup(Values& values) {
    std::error_code ec;
    for (int i = 1; i <= kBackups; ++i) {
      const fs::path backup = WithSuffix(m_path, "." + std::to_string(i));
      if (fs::exists(backup, ec) && ReadWithoutWriting(backup, values) == SQLITE_OK) {
        Log::Error("preferences: read the values of {} instead", backup.string());
        return true;
      }
    }
    return false;
  }

  // One backup per start: .1 is this start's store, the older ones move down.
  void RotateBackups() {
    if (m_values.empty()) return;  // an empty store must not push the good backups out
    const fs::path fresh = WithSuffix(m_path, ".new");
    std::error_code ec;
    fs::remove(fresh, ec);
    sqlite3_stmt* copy = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "VACUUM INTO ?1", -1, &copy, nullptr);
    if (rc == SQLITE_OK) {
      const std::string target = fresh.string();
      sqlite3_bind_text(copy, 1, target.data(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(copy);
    }
    sqlite3_finalize(copy);
    if (rc != SQLITE_DONE) {
      Log::Error("preferences: backup failed: {}", sqlite3_errmsg(m_db));
      fs::remove(fresh, ec);
      return;
    }
    for (int i = kBackups - 1; i >= 1; --i) {
      fs::rename(WithSuffix(m_path, "." + std::to_string(i)), WithSuffix(m_path, "." + std::to_string(i + 1)), ec);
    }
    fs::rename(fresh, WithSuffix(m_path, ".1"), ec);
  }

  int OpenWritable() {
    std::error_code ec;
    const bool hasWal = fs::exists(WithSuffix(m_path, "-wal"), ec);
    if (fs::exists(m_path, ec) && fs::file_size(m_path, ec) == 0 && !hasWal) {
      // SQLite would take an empty file for a new store; it can only be one that lost its content.
      m_lastError = "the file is empty";
      return SQLITE_NOTADB;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      // WAL + NORMAL: each commit reaches the OS before the call returns, which survives a
      // killed process; only a power loss may drop the last commits.
      rc = sqlite3_exec(db,
                        "PRAGMA journal_mode=WAL;"
                        "PRAGMA synchronous=NORMAL;"
                        "CREATE TABLE IF NOT EXISTS prefs("
                        "  key TEXT PRIMARY KEY NOT NULL,"
                        "  kind INTEGER NOT NULL,"
                        "  value) WITHOUT ROWID;",
                        nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK) rc = QuickCheck(db);
    if (rc == SQLITE_OK) {
      rc = sqlite3_prepare_v3(db,
                              "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
    }
    if (rc == SQLITE_OK) {
      rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &m_delete, nullptr);
    }
    if (rc != SQLITE_OK) {
      m_lastError = db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      m_db = db;
      CloseDb();
      return rc;
    }
    m_db = db;
    return SQLITE_OK;
  }

  void CloseDb() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    m_upsert = m_delete = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
  }

  // Writes every unsaved key in one transaction; on failure they all stay unsaved. Nothing is
  // written while a transaction of ours is open: the file gets all of it at its commit.
  bool Flush() {
    if (!m_db) return false;
    if (!m_undo.empty()) return !m_failing;
    if (m_unsaved.empty()) return true;
    bool ok = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto key = m_unsaved.begin(); ok && key != m_unsaved.end(); ++key) ok = WriteRow(*key);
    ok = ok && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
      const int rc = sqlite3_extended_errcode(m_db);
      if (!m_failing) {
        Log::Error("preferences: cannot save to {} ({}); {} values kept in memory, trying again", m_path.string(),
                   sqlite3_errmsg(m_db), m_unsaved.size());
      }
      m_failing = true;
      if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
      if (IsDamage(rc)) {
        m_lastError = sqlite3_errstr(rc);
        CloseDb();  // the next retry repairs the file
      }
      return false;
    }
    m_unsaved.clear();
    if (m_failing) Log::Info("preferences: saved to {} again", m_path.string());
    m_failing = false;
    return true;
  }

  bool WriteRow(const std::string& key) {
    auto it = m_values.find(key);
    sqlite3_stmt* statement = it == m_values.end() ? m_delete : m_upsert;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != m_values.end()) {
      const Value& value = it->second;
      sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
      if (const auto* i = std::get_if<int64_t>(&value)) sqlite3_bind_int64(statement, 3, *i);
      if (const auto* f = std::get_if<double>(&value)) sqlite3_bind_double(statement, 3, *f);
      if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(statement, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
      }
    }
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
  }

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  fs::path m_path;
  Values m_values;                 // the whole store as this session sees it
  std::set<std::string> m_unsaved;  // keys whose value (or absence) the file does not hold yet
  std::string m_lastError;
  bool m_opened = false;
  bool m_neverWrite = false;  // the file exists but nothing of it could be read
  bool m_failing = false;     // the last write was refused
  long m_frames = 0;
  using Undo = std::map<std::string, std::optional<Value>, std::less<>>;
  std::vector<Undo> m_undo;  // one per open transaction, innermost last
};

// The game calls the store from the main thread only; the lock keeps a stray worker call from
// corrupting the kept statements.
std::recursive_mutex g_mutex;

Store& TheStore() {
  static Store store;
  return store;
}

template <typename T>
const T* Get(const std::string& key) {
  const Value* value = TheStore().Find(key);
  return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

bool Open(const std::filesystem::path& path) {
  std::lock_guard lock(g_mutex);
  return TheStore().Open(path);
}

void Close() {
  std::lock_guard lock(g_mutex);
  TheStore().Close();
}

std::filesystem::path CurrentPath() {
  std::lock_guard lock(g_mutex);
  return TheStore().Path();
}

bool HasKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  return TheStore().Find(key) != nullptr;
}

int GetInt(const std::string& key, int def) {
  std::lock_guard lock(g_mutex);
  // Kept at the stored width: another writer may have stored a 64-bit number, whose low 32 bits
  // would be a different, unrelated value.
  const int64_t* v = Get<int64_t>(key);
  if (!v) return def;
  const int64_t clamped = std::clamp<int64_t>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (clamped != *v) Log::Error("preferences: {} holds {}, outside the int range; read as {}", key, *v, clamped);
  return static_cast<int>(clamped);
}

float GetFloat(const std::string& key, float def) {
  std::lock_guard lock(g_mutex);
  const double* v = Get<double>(key);
  if (!v) return def;
  // Narrowing a double beyond float's range is undefined.
  const double limit = std::numeric_limits<float>::max();
  if (std::isfinite(*v) && (*v > limit || *v < -limit)) {
    const double clamped = std::clamp(*v, -limit, limit);
    Log::Error("preferences: {} holds {}, outside the float range; read as {}", key, *v, clamped);
    return static_cast<float>(clamped);
  }
  return static_cast<float>(*v);
}

std::string GetString(const std::string& key, const std::string& def) {
  std::lock_guard lock(g_mutex);
  const std::string* v = Get<std::string>(key);
  return v ? *v : def;
}

void SetInt(const std::string& key, int value) {
  std::lock_guard lock(g_mutex);
  TheStore().Set(key, int64_t{value});
}

void SetFloat(const std::string& key, float value) {
  std::lock_guard lock(g_mutex);
  // A float widens to double exactly, so it reads back bit for bit.
  TheStore().Set(key, double{value});
}

void SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(g_mutex);
  TheStore().Set(key, value);
}

void DeleteKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  TheStore().Delete(key);
}

void DeleteAll() {
  std::lock_guard lock(g_mutex);
  TheStore().DeleteAll();
}

bool SavingFails() {
  std::lock_guard lock(g_mutex);
  return TheStore().SavingFails();
}

bool RetryWrites() {
  std::lock_guard lock(g_mutex);
  return TheStore().RetryWrites();
}

void Pump() {
  std::lock_guard lock(g_mutex);
  TheStore().Pump();
}

Transaction::Transaction() : m_open(true) {
  std::lock_guard lock(g_mutex);
  TheStore().Begin();
}

Transaction::~Transaction() {
  if (!m_open) return;
  std::lock_guard lock(g_mutex);
  TheStore().Rollback();
}

void Transaction::Commit() {
  if (!m_open) return;
  std::lock_guard lock(g_mutex);
  TheStore().Commit();
  m_open = false;
}

}  // namespace engine::Preferences
