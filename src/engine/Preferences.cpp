#include "engine/Preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine::Preferences {
namespace {

enum class Kind { Int = 0, Float = 1, String = 2 };

class Store {
 public:
  ~Store() { Close(); }

  bool Open(const std::filesystem::path& path) {
    Close();
    if (OpenAt(path.string())) {
      m_path = path;
      return true;
    }
    Close();
    // Keep the session consistent (what was set reads back) even though nothing persists.
    Log::Error("preferences: cannot use {}; keeping preferences in memory for this session", path.string());
    if (!OpenAt(":memory:")) {
      Log::Error("preferences: in-memory store failed too; every read returns its default");
      Close();
    }
    m_tried = true;
    return false;
  }

  void Close() {
    for (sqlite3_stmt** stmt : {&m_select, &m_exists, &m_upsert, &m_delete, &m_deleteAll}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_path.clear();
    m_tried = false;
  }

  const std::filesystem::path& Path() const { return m_path; }

  bool HasKey(const std::string& key) {
    if (!Ready()) return false;
    Reset guard(m_exists);
    BindKey(m_exists, key);
    int rc = sqlite3_step(m_exists);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportError("read");
    return rc == SQLITE_ROW;
  }

  // Positions m_select on the row of `key` when it holds `kind`; the caller reads column 0.
  template <typename Read>
  auto Get(const std::string& key, Kind kind, Read read) -> std::optional<std::invoke_result_t<Read, sqlite3_stmt*>> {
    if (!Ready()) return std::nullopt;
    Reset guard(m_select);
    BindKey(m_select, key);
    int rc = sqlite3_step(m_select);
    if (rc != SQLITE_ROW) {
      if (rc != SQLITE_DONE) ReportError("read");
      return std::nullopt;
    }
    if (sqlite3_column_int(m_select, 0) != static_cast<int>(kind)) return std::nullopt;
    return read(m_select);
  }

  template <typename Bind>
  void Set(const std::string& key, Kind kind, Bind bind) {
    if (!Ready()) return;
    Reset guard(m_upsert);
    BindKey(m_upsert, key);
    sqlite3_bind_int(m_upsert, 2, static_cast<int>(kind));
    bind(m_upsert, 3);
    if (sqlite3_step(m_upsert) != SQLITE_DONE) ReportError("write");
  }

  void Delete(const std::string& key) {
    if (!Ready()) return;
    Reset guard(m_delete);
    BindKey(m_delete, key);
    if (sqlite3_step(m_delete) != SQLITE_DONE) ReportError("delete");
  }

  void DeleteAll() {
    if (!Ready()) return;
    Reset guard(m_deleteAll);
    if (sqlite3_step(m_deleteAll) != SQLITE_DONE) ReportError("delete");
  }

 private:
  // Resets and unbinds a kept statement on scope exit so it never holds a read lock.
  struct Reset {
    explicit Reset(sqlite3_stmt* s) : stmt(s) {}
    sqlite3_stmt* stmt;
    ~Reset() {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
  };

  bool Ready() {
    if (m_db) return true;
    if (m_tried) return false;
    m_tried = true;
    Open(Paths::DataDir() / "prefs.sqlite");
    return m_db != nullptr;
  }

  bool OpenAt(const std::string& target) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(target.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
      if (m_db) Log::Error("preferences: open failed: {}", sqlite3_errmsg(m_db));
      return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    // WAL + NORMAL: each commit reaches the OS before the call returns, which survives a killed
    // process; only a power loss may drop the last commits.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  kind INTEGER NOT NULL,"
        "  value) WITHOUT ROWID;";
    char* err = nullptr;
    if (sqlite3_exec(m_db, setup, nullptr, nullptr, &err) != SQLITE_OK) {
      Log::Error("preferences: setup failed: {}", err ? err : "unknown error");
      sqlite3_free(err);
      return false;
    }
    return Prepare(&m_select, "SELECT kind, value FROM prefs WHERE key = ?1") &&
           Prepare(&m_exists, "SELECT 1 FROM prefs WHERE key = ?1") &&
           Prepare(&m_upsert,
                   "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
           Prepare(&m_delete, "DELETE FROM prefs WHERE key = ?1") &&
           Prepare(&m_deleteAll, "DELETE FROM prefs");
  }

  bool Prepare(sqlite3_stmt** stmt, const char* sql) {
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) return true;
    Log::Error("preferences: prepare failed: {}", sqlite3_errmsg(m_db));
    return false;
  }

  static void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  }

  void ReportError(const char* what) { Log::Error("preferences: {} failed: {}", what, sqlite3_errmsg(m_db)); }

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_select = nullptr;
  sqlite3_stmt* m_exists = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_deleteAll = nullptr;
  std::filesystem::path m_path;
  bool m_tried = false;  // lazy open attempted (don't retry a broken folder on every call)
};

// The game calls the store from the main thread only; the lock keeps a stray worker call from
// corrupting the kept statements.
std::recursive_mutex g_mutex;

Store& TheStore() {
  static Store store;
  return store;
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
  return TheStore().HasKey(key);
}

int GetInt(const std::string& key, int def) {
  std::lock_guard lock(g_mutex);
  // Read at the stored width: another writer may have stored a 64-bit number, whose low 32 bits
  // would be a different, unrelated value.
  auto v = TheStore().Get(key, Kind::Int, [](sqlite3_stmt* s) { return sqlite3_column_int64(s, 1); });
  if (!v) return def;
  const int64_t clamped = std::clamp<int64_t>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (clamped != *v) Log::Error("preferences: {} holds {}, outside the int range; read as {}", key, *v, clamped);
  return static_cast<int>(clamped);
}

float GetFloat(const std::string& key, float def) {
  std::lock_guard lock(g_mutex);
  auto v = TheStore().Get(key, Kind::Float, [](sqlite3_stmt* s) { return sqlite3_column_double(s, 1); });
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
  auto v = TheStore().Get(key, Kind::String, [](sqlite3_stmt* s) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1))) : std::string();
  });
  return v ? std::move(*v) : def;
}

void SetInt(const std::string& key, int value) {
  std::lock_guard lock(g_mutex);
  TheStore().Set(key, Kind::Int, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

void SetFloat(const std::string& key, float value) {
  std::lock_guard lock(g_mutex);
  // A float widens to double exactly, so it reads back bit for bit.
  TheStore().Set(key, Kind::Float, [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(g_mutex);
  TheStore().Set(key, Kind::String, [&value](sqlite3_stmt* s, int i) {
    sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

void DeleteKey(const std::string& key) {
  std::lock_guard lock(g_mutex);
  TheStore().Delete(key);
}

void DeleteAll() {
  std::lock_guard lock(g_mutex);
  TheStore().DeleteAll();
}

}  // namespace engine::Preferences
