/*
 * Runs text queries against a read-only SQLite file and hands back fully copied rows. ExcuteSql,
 * OpenDB and Close pass their work to the serial queue and wait, so the connection and the
 * statement cache are used by one task at a time and need no lock. OpenOnQueue and CloseOnQueue do
 * the actual work and must be called from inside such a task. ExcuteSql opens the file itself when
 * no connection exists. ContentFileDamage is separate: it inspects a file through a short-lived
 * connection of its own.
 */
#include "storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <string_view>
#include <system_error>

#include "core/TaskQueue.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace {

// The game runs a handful of distinct statements; lists of many lengths are not worth keeping.
constexpr size_t kMaxCachedStatements = 32;

}  // namespace

// A value outside the enum falls through the switch and is named "config".
const char* DatabaseTypeName(DatabaseType type) {
  switch (type) {
    case DatabaseType::config: return "config";
    case DatabaseType::data: return "data";
  }
  return "config";
}

const char* TabelNameText(TabelName table) {
  switch (table) {
    case TabelName::dict_extra: return "dict_extra";
  }
  return "dict_extra";
}

// Names are compared exactly, case included, and the first match wins when a query returns the
// same column name twice.
int SqlResult::ColumnIndex(const std::string& name) const {
  for (size_t i = 0; i < Columns.size(); ++i) {
    if (Columns[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Both lookups are checked before indexing. Each row holds one cell per entry in Columns, so a
// valid column index is valid in every row.
std::optional<std::string> SqlResult::Text(size_t row, const std::string& column) const {
  const int index = ColumnIndex(column);
  if (index < 0 || row >= Rows.size()) return std::nullopt;
  return Rows[row][static_cast<size_t>(index)];
}

// The queue is requested by file name, the same name SqliteManager uses for its extraction.
// m_DBName is declared before m_Queue, so it is already set when the queue is created from it. A
// failed open does not throw; IsOpen tells the outcome.
SqliteDatabase::SqliteDatabase(std::string dbName)
    : m_DBName(std::move(dbName)), m_Queue(TaskQueue::CreateGlobalSerialQueue(m_DBName)) {
  OpenDB();
}

SqliteDatabase::~SqliteDatabase() { Close(); }

bool SqliteDatabase::IsOpen() const { return m_open.load(); }

std::string SqliteDatabase::DefaultPathForDb(const std::string& dbName) {
  return "URI=file:" + engine::Paths::DataDir().string() + "/" + dbName;
}

std::filesystem::path SqliteDatabase::PathForDb(const std::string& dbName) {
  return engine::Paths::DataDir() / dbName;
}

// Each check runs only while `damage` is still empty, so the first problem found is the one
// reported. The cleanup calls run on every path after the open, which works because SQLite accepts
// null in sqlite3_finalize and sqlite3_close.
std::string SqliteDatabase::ContentFileDamage(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return "missing";
  if (std::filesystem::file_size(file, ec) == 0) return "empty";
  sqlite3* db = nullptr;
  std::string damage;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    damage = db ? sqlite3_errmsg(db) : "cannot be opened";
  }
  // The quick check reads every page (a few milliseconds for the shipped file) but skips the
  // index cross-checks of a full integrity check; its first line is "ok" or the first fault.
  sqlite3_stmt* check = nullptr;
  if (damage.empty() && sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
    damage = sqlite3_errmsg(db);
  }
  if (damage.empty()) {
    if (sqlite3_step(check) != SQLITE_ROW) {
      damage = sqlite3_errmsg(db);
    } else if (const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
               !verdict || std::string_view(verdict) != "ok") {
      damage = verdict ? verdict : "quick check failed";
    }
  }
  sqlite3_finalize(check);
  // Preparing is enough here: it fails when the table or one of the two columns is absent. The
  // statement is never stepped, so a table without rows passes.
  sqlite3_stmt* probe = nullptr;
  if (damage.empty() &&
      sqlite3_prepare_v2(db, "SELECT word, definition FROM dict_extra LIMIT 1", -1, &probe, nullptr) != SQLITE_OK) {
    damage = sqlite3_errmsg(db);
  }
  sqlite3_finalize(probe);
  sqlite3_close(db);
  return damage;
}

bool SqliteDatabase::OpenDB() {
  bool connected = false;
  m_Queue->RunSync([this, &connected] {
    CloseOnQueue();
    connected = OpenOnQueue();
  });
  return connected;
}

void SqliteDatabase::Close() {
  m_Queue->RunSync([this] {
    if (!m_Connection) return;
    CloseOnQueue();
    engine::Log::Info("SqliteHelper: Disconnected from database.");
  });
}

// Must be called with no connection held, since m_Connection is simply overwritten: OpenDB closes
// first, and ExcuteSql calls this only when it is null.
bool SqliteDatabase::OpenOnQueue() {
  const std::string path = PathForDb(m_DBName).string();
  sqlite3* db = nullptr;
  // Read-only and never created: a missing file must stay missing, not become an empty database.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    // Nobody writes the content file while it is open (a new copy arrives by rename and is
    // reopened), so the read lock and page cache may be kept between statements: a lookup then
    // costs about a microsecond instead of a dozen.
    rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    // Opening is lazy; reading the schema is what finds a file that is not a database.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    // The message belongs to the connection, so it is logged before the close. SQLite usually
    // returns a handle even when opening fails, and that handle must be closed too.
    engine::Log::Error("SqliteHelper: {}", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return false;
  }
  m_Connection = db;
  m_open = true;
  engine::Log::Info("SqliteHelper: Connected to database {}", DefaultPathForDb(m_DBName));
  return true;
}

// Statements are finalized before their connection closes, and the map is cleared so that no later
// query finds a dead pointer. Calling this without a connection is harmless.
void SqliteDatabase::CloseOnQueue() {
  for (auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
  m_statements.clear();
  if (!m_Connection) return;
  sqlite3_close_v2(m_Connection);
  m_Connection = nullptr;
  m_open = false;
}

// Looks up or prepares the statement, binds, steps to the end and copies each cell, all in one
// queue task. The caller's locals are captured by reference, which holds only because RunSync
// waits. Rows reach `result` only after SQLITE_DONE, so a failure halfway returns none and not a
// partial list.
std::optional<SqlResult> SqliteDatabase::ExcuteSql(const std::string& Sql, const std::vector<std::string>& parameters) {
  ++m_statementCount;
  engine::Log::Info("Excuted Sql :{}", Sql);
  std::optional<SqlResult> result;
  m_Queue->RunSync([&] {
    if (!m_Connection) {
      std::error_code ec;
      // The existence test comes first so that a file still absent does not log an open error for
      // every query.
      if (!std::filesystem::exists(PathForDb(m_DBName), ec) || !OpenOnQueue()) return;
    }
    sqlite3_stmt* statement = nullptr;
    bool keep = true;
    if (auto cached = m_statements.find(Sql); cached != m_statements.end()) {
      // Text without a statement, such as a lone comment, prepares successfully but yields null,
      // and is treated as a failure.
      statement = cached->second;
    } else if (sqlite3_prepare_v2(m_Connection, Sql.c_str(), static_cast<int>(Sql.size()), &statement, nullptr) != SQLITE_OK ||
               !statement) {
      engine::Log::Error("SqliteHelper: {}", sqlite3_errmsg(m_Connection));
      sqlite3_finalize(statement);
      return;
    } else if (m_statements.size() < kMaxCachedStatements) {
      m_statements.emplace(Sql, statement);
    } else {
      // Cached entries are not evicted while the connection lasts: with 32 texts held, a 33rd is
      // prepared, run once and finalized below.
      keep = false;
    }
    bool ok = true;
    for (size_t i = 0; i < parameters.size() && ok; ++i) {
      // Placeholders count from 1. More parameters than placeholders makes the bind fail and skips
      // the stepping; a placeholder left without a parameter reads as NULL.
      ok = sqlite3_bind_text(statement, static_cast<int>(i + 1), parameters[i].data(),
                             static_cast<int>(parameters[i].size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    SqlResult rows;
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
      const char* name = sqlite3_column_name(statement, c);
      rows.Columns.emplace_back(name ? name : "");
    }
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
      auto& row = rows.Rows.emplace_back();
      row.reserve(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        // The type is asked before the text, because reading a number as text may convert the cell
        // and make its type undefined.
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          // The byte count is taken after the text conversion, so it matches the converted text,
          // and it keeps any zero bytes inside the value.
          row.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
    }
    if (!ok || rc != SQLITE_DONE) {
      engine::Log::Error("SqliteHelper: {}", sqlite3_errmsg(m_Connection));
    } else {
      result = std::move(rows);
    }
    if (keep) {
      // Resetting ends the read but keeps the bound values, so they are cleared separately;
      // otherwise the next run of this text could see old parameters.
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    } else {
      sqlite3_finalize(statement);
    }
  });
  return result;
}
